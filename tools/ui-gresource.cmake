# Writes a GResource description of every file the page build produced,
# each stored compressed under /app/verdel/ui/.
file(GLOB_RECURSE files RELATIVE ${UI_DIR} ${UI_DIR}/*)
list(SORT files)
set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"/app/verdel/ui\">\n")
foreach(f IN LISTS files)
  string(APPEND xml "    <file compressed=\"true\">${f}</file>\n")
endforeach()
string(APPEND xml "  </gresource>\n</gresources>\n")
file(WRITE ${OUT} ${xml})
