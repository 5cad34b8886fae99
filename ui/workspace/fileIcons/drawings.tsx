// The file-type drawings: one set on a 32 × 32 grid, flat colours, a 1.5
// unit outline. Most files are a page with a coloured band naming the type;
// the common kinds (Markdown, images, folders, media, archives…) have a
// picture of their own. Colours are fixed, not themed, and chosen to read on
// the light, grey and dark backgrounds alike.

import type { ReactElement } from "react";

const outline = "#6f747c";
const paper = "#fbfbfa";
const ink = "#ffffff";

function Page({ children }: { children?: ReactElement | ReactElement[] }) {
  return (
    <>
      <path d="M7 2.75h11.75L25.25 9.25v20H7z" fill={paper} stroke={outline} strokeWidth="1.5" strokeLinejoin="round" />
      <path d="M18.75 2.75v6.5h6.5" fill="none" stroke={outline} strokeWidth="1.5" strokeLinejoin="round" />
      {children}
    </>
  );
}

/** A page with a band of colour carrying one to three letters. */
function labelled(colour: string, label: string): ReactElement {
  const fit = label.length >= 3 ? { textLength: 21, lengthAdjust: "spacingAndGlyphs" as const } : {};
  return (
    <Page>
      <rect x="2.5" y="13.5" width="24" height="15.5" rx="2.5" fill={colour} />
      <text
        x="14.5"
        y="25.6"
        fill={ink}
        fontSize={label.length >= 3 ? 11 : 13.5}
        fontWeight="700"
        fontFamily="system-ui, sans-serif"
        textAnchor="middle"
        {...fit}
      >
        {label}
      </text>
    </Page>
  );
}

/** A page with a picture drawn in its lower half. */
function pictured(picture: ReactElement): ReactElement {
  return <Page>{picture}</Page>;
}

const textLines = (colour: string) => (
  <path d="M10.5 14h11M10.5 18h11M10.5 22h11M10.5 26h7" stroke={colour} strokeWidth="1.5" strokeLinecap="round" />
);

const folderBack = "#d9a43b";
const folderFront = "#f2c25a";

export const drawings: Readonly<Record<string, ReactElement>> = {
  folder: (
    <path
      d="M3 8.5A2 2 0 0 1 5 6.5h7l3 3h12a2 2 0 0 1 2 2V25a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z"
      fill={folderFront}
      stroke={folderBack}
      strokeWidth="1.5"
      strokeLinejoin="round"
    />
  ),
  "folder-open": (
    <>
      <path
        d="M3 8.5A2 2 0 0 1 5 6.5h7l3 3h10a2 2 0 0 1 2 2v3H9.5L5 27H5a2 2 0 0 1-2-2z"
        fill={folderBack}
        stroke={folderBack}
        strokeWidth="1.5"
        strokeLinejoin="round"
      />
      <path
        d="M9 14.5h21L25.5 27H4.5z"
        fill={folderFront}
        stroke={folderBack}
        strokeWidth="1.5"
        strokeLinejoin="round"
      />
    </>
  ),
  file: <Page />,
  markdown: (
    <>
      <rect x="2.75" y="6.75" width="26.5" height="18.5" rx="3" fill="#2f6fdb" />
      <path
        d="M7.5 21V11l4 5 4-5v10"
        fill="none"
        stroke={ink}
        strokeWidth="2.4"
        strokeLinejoin="round"
        strokeLinecap="round"
      />
      <path
        d="M22.5 11v9m-3.5-3.5 3.5 3.5 3.5-3.5"
        fill="none"
        stroke={ink}
        strokeWidth="2.4"
        strokeLinejoin="round"
        strokeLinecap="round"
      />
    </>
  ),
  mdx: labelled("#e5922a", "MDX"),
  txt: pictured(textLines("#8d939b")),
  log: pictured(
    <>
      {textLines("#b0b5bc")}
      <circle cx="21" cy="23" r="5" fill="#5d6b7a" />
      <path d="M21 20.5V23l1.8 1.3" fill="none" stroke={ink} strokeWidth="1.3" strokeLinecap="round" />
    </>,
  ),
  pdf: labelled("#d93a2f", "PDF"),
  word: labelled("#2b5fb4", "W"),
  image: (
    <>
      <rect x="3" y="5.75" width="26" height="20.5" rx="2" fill="#e6f1fb" stroke="#3f86c8" strokeWidth="1.5" />
      <circle cx="10.5" cy="11.5" r="2.5" fill="#f3b400" />
      <path d="M3.75 24.5 12 16l5 5 4-4 7.25 7.5z" fill="#3aa36a" />
    </>
  ),
  svg: pictured(
    <>
      <path d="M9 26c2-8 6-12 13-13" fill="none" stroke="#e07b00" strokeWidth="1.8" strokeLinecap="round" />
      <rect x="7" y="24" width="4" height="4" fill="#e07b00" />
      <rect x="20.5" y="11" width="4" height="4" fill="#e07b00" />
    </>,
  ),
  json: labelled("#b58900", "{ }"),
  yaml: labelled("#c4423a", "YML"),
  toml: labelled("#8a5a2b", "TML"),
  config: pictured(
    <>
      <circle cx="16" cy="20" r="5.5" fill="none" stroke="#6b7785" strokeWidth="3" strokeDasharray="2.6 1.72" />
      <circle cx="16" cy="20" r="2" fill="#6b7785" />
    </>,
  ),
  env: labelled("#7c8a1d", "ENV"),
  csv: pictured(
    <>
      <rect x="9.5" y="13" width="13" height="13" fill="#e3f4e8" stroke="#2f9a57" strokeWidth="1.3" />
      <path d="M9.5 17.3h13M9.5 21.6h13M13.8 13v13M18.2 13v13" stroke="#2f9a57" strokeWidth="1.1" />
    </>,
  ),
  xml: labelled("#e06c1f", "</>"),
  lock: (
    <>
      <path d="M10.5 14v-3.5a5.5 5.5 0 0 1 11 0V14" fill="none" stroke="#6b7785" strokeWidth="2.2" />
      <rect x="7" y="14" width="18" height="14" rx="2" fill="#c99a2e" stroke="#8f6a12" strokeWidth="1.5" />
      <circle cx="16" cy="20.5" r="1.9" fill="#5b430c" />
    </>
  ),
  html: labelled("#e4572e", "</>"),
  css: labelled("#2965f1", "#"),
  sass: labelled("#c6538c", "S"),
  less: labelled("#1d365d", "LE"),
  javascript: labelled("#d7b300", "JS"),
  jsx: labelled("#149ebf", "JSX"),
  typescript: labelled("#3178c6", "TS"),
  tsx: labelled("#1f5f9e", "TSX"),
  vue: labelled("#3fa877", "V"),
  svelte: labelled("#ff3e00", "S"),
  python: labelled("#3572a5", "PY"),
  rust: labelled("#a3522c", "RS"),
  go: labelled("#00a0c8", "GO"),
  java: labelled("#b07219", "J"),
  kotlin: labelled("#7f52ff", "KT"),
  c: labelled("#5c6bc0", "C"),
  cpp: labelled("#c2185b", "C++"),
  h: labelled("#7e57c2", "H"),
  hpp: labelled("#ad1457", "H++"),
  csharp: labelled("#178600", "C#"),
  ruby: labelled("#cc342d", "RB"),
  php: labelled("#6f5fa6", "PHP"),
  shell: (
    <>
      <rect x="3" y="5.75" width="26" height="20.5" rx="2.5" fill="#2d3238" stroke="#5e6670" strokeWidth="1.5" />
      <path
        d="M8 12l4.5 4L8 20M15 21h8"
        fill="none"
        stroke="#7ee07e"
        strokeWidth="2.2"
        strokeLinecap="round"
        strokeLinejoin="round"
      />
    </>
  ),
  powershell: (
    <>
      <rect x="3" y="5.75" width="26" height="20.5" rx="2.5" fill="#1f4e8c" stroke="#15365f" strokeWidth="1.5" />
      <path
        d="M8 12l4.5 4L8 20M15 21h8"
        fill="none"
        stroke={ink}
        strokeWidth="2.2"
        strokeLinecap="round"
        strokeLinejoin="round"
      />
    </>
  ),
  lua: labelled("#000080", "LUA"),
  sql: pictured(
    <>
      <ellipse cx="16" cy="14.5" rx="6.5" ry="2.3" fill="#e08a00" />
      <path
        d="M9.5 14.5v9c0 1.3 2.9 2.3 6.5 2.3s6.5-1 6.5-2.3v-9c0 1.3-2.9 2.3-6.5 2.3s-6.5-1-6.5-2.3z"
        fill="#f0a431"
      />
      <path d="M9.5 19c0 1.3 2.9 2.3 6.5 2.3s6.5-1 6.5-2.3" fill="none" stroke="#b76b00" strokeWidth="1" />
    </>,
  ),
  swift: labelled("#f05138", "SW"),
  dart: labelled("#0175c2", "DA"),
  r: labelled("#276dc3", "R"),
  scala: labelled("#c22d40", "SC"),
  clojure: labelled("#5881d8", "CLJ"),
  elixir: labelled("#6e4a7e", "EX"),
  haskell: labelled("#5e5086", "HS"),
  perl: labelled("#39457e", "PL"),
  archive: pictured(
    <>
      <path d="M16 3.5v3M16 8v3M16 12.5v3" stroke="#8a6d3b" strokeWidth="2" />
      <rect x="12.5" y="17" width="7" height="9" rx="1.5" fill="#c49a45" stroke="#8a6d3b" strokeWidth="1.3" />
      <path d="M14.5 21.5h3" stroke="#5c4520" strokeWidth="1.5" strokeLinecap="round" />
    </>,
  ),
  exe: (
    <>
      <rect x="3" y="5.75" width="26" height="20.5" rx="2" fill="#eef1f5" stroke="#4d5a6a" strokeWidth="1.5" />
      <path d="M3.75 11h24.5" stroke="#4d5a6a" strokeWidth="1.5" />
      <path d="M12.5 15l7 4.5-7 4.5z" fill="#2e8b57" />
    </>
  ),
  dll: labelled("#5f6b78", "DLL"),
  wasm: labelled("#654ff0", "WA"),
  audio: pictured(
    <>
      <path d="M19.5 12.5v9.5" stroke="#8e44ad" strokeWidth="1.8" />
      <path d="M19.5 12.5l4 1.5v3l-4-1.5z" fill="#8e44ad" />
      <ellipse cx="16.8" cy="22.5" rx="3" ry="2.4" fill="#8e44ad" />
    </>,
  ),
  video: pictured(
    <>
      <rect x="9.5" y="13.5" width="13" height="11" rx="2" fill="#d8443a" />
      <path d="M14.2 16.2l4.5 2.8-4.5 2.8z" fill={ink} />
    </>,
  ),
  font: pictured(
    <text x="16" y="25.5" fill="#444b54" fontSize="12" fontWeight="700" fontFamily="Georgia, serif" textAnchor="middle">
      Aa
    </text>,
  ),
  readme: pictured(
    <>
      <circle cx="16" cy="20" r="6" fill="#2f6fdb" />
      <path d="M16 19v4.2" stroke={ink} strokeWidth="2" strokeLinecap="round" />
      <circle cx="16" cy="16.4" r="1.2" fill={ink} />
    </>,
  ),
  git: (
    <>
      <rect x="4.5" y="4.5" width="23" height="23" rx="4" transform="rotate(45 16 16)" fill="#e4532f" />
      <path d="M12.5 10.5v11M12.5 15c0 3 7 2 7 5.5" fill="none" stroke={ink} strokeWidth="1.8" strokeLinecap="round" />
      <circle cx="12.5" cy="10.5" r="1.9" fill={ink} />
      <circle cx="12.5" cy="21.5" r="1.9" fill={ink} />
      <circle cx="19.5" cy="20.5" r="1.9" fill={ink} />
    </>
  ),
  package: (
    <>
      <path
        d="M16 3.5 27.5 9v14L16 28.5 4.5 23V9z"
        fill="#d9a56a"
        stroke="#8a5a2b"
        strokeWidth="1.5"
        strokeLinejoin="round"
      />
      <path
        d="M4.5 9 16 14.5 27.5 9M16 14.5v14"
        fill="none"
        stroke="#8a5a2b"
        strokeWidth="1.5"
        strokeLinejoin="round"
      />
      <path d="M10 6.3l11.5 5.5v4" fill="none" stroke="#f3d9b5" strokeWidth="2" />
    </>
  ),
  tsconfig: labelled("#3178c6", "TSC"),
  license: pictured(
    <>
      <path d="M12.5 22l-1.5 6 3-1.5 2 2 .5-6M19.5 22l1.5 6-3-1.5-2 2-.5-6" fill="#c0392b" />
      <circle cx="16" cy="18.5" r="5" fill="#e0a800" stroke="#a67c00" strokeWidth="1.2" />
    </>,
  ),
  docker: (
    <>
      <path
        d="M3 17.5h24c1 0 2.2-1.2 2.5-2.5.3 2.5-1 4-2.5 4.2C24.5 24.5 19.5 27 13 27c-5.5 0-8.8-3.5-10-9.5z"
        fill="#1d91e6"
      />
      <path
        d="M6.5 13h3.5v3.5H6.5zM11 13h3.5v3.5H11zM15.5 13H19v3.5h-3.5zM11 8.5h3.5V12H11zM15.5 8.5H19V12h-3.5zM20 13h3.5v3.5H20z"
        fill="#1d91e6"
      />
    </>
  ),
  build: (
    <path
      d="M19 2.5 7.5 18H15l-2.5 11.5L25 13h-7.5z"
      fill="#ffc517"
      stroke="#8c5cf0"
      strokeWidth="1.5"
      strokeLinejoin="round"
    />
  ),
};
