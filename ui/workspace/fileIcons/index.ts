export { FileTypeIcon, iconKeyOf } from "./FileTypeIcon";
export { extensionIcons, fullNameIcons, iconKeyFor } from "./iconKeys";
