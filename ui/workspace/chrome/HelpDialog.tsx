import { localeBinding } from "../../i18n";
import { helpRows } from "./helpRows";
import { ModalFrame, ModalHead } from "./ModalFrame";

export interface HelpDialogProps {
  open: boolean;
  onClose(): void;
}

export function HelpDialog({ open, onClose }: HelpDialogProps) {
  const { t } = localeBinding();
  if (!open) return null;
  return (
    <ModalFrame label={t("help.title")} className="help-modal" onClose={onClose}>
      <ModalHead title={t("help.title")} closeLabel={t("help.close")} onClose={onClose} />
      <p className="help-intro">
        {t("help.intro1")}
        <strong>{t("help.introBold")}</strong>
        {t("help.intro2")}
      </p>
      <div className="help-table-scroll">
        <table className="help-table">
          <thead>
            <tr>
              <th>{t("help.colType")}</th>
              <th>{t("help.colSyntax")}</th>
              <th>{t("help.colShortcut")}</th>
            </tr>
          </thead>
          <tbody>
            {helpRows.map((row) => (
              <tr key={row.nameKey}>
                <td className="help-name">{t(row.nameKey)}</td>
                <td>
                  <pre className="help-syntax">{row.syntax}</pre>
                </td>
                <td className="help-shortcut">{row.shortcut}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="help-foot">{t("help.foot")}</p>
    </ModalFrame>
  );
}
