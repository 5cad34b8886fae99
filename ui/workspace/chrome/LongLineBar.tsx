import { localeBinding } from "../../i18n";
import "../../styles/chrome.css";

/** Above the editor while the active document is shown as unwrapped source because of a very long line. */
export function LongLineBar() {
  const { t } = localeBinding();
  return (
    <div className="long-line-bar" role="status">
      {t("layout.longLines")}
    </div>
  );
}
