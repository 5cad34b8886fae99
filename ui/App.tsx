import { MarkdownEditor } from "./editor/MarkdownEditor";

const sample = `# Verdel

Markdown を書くためのエディターです。**太字**、*斜体*、~~取り消し~~、\`コード\`。

## 書式のキー

- Ctrl+B 太字、Ctrl+I 斜体、Ctrl+E コード
- Ctrl+1 … Ctrl+6 見出し、Ctrl+0 本文
- [ ] Ctrl+Shift+9 タスク
- [x] Ctrl+K リンク

> Ctrl+Shift+. 引用

| 列1 | 列2 |
| --- | --- |
| セル | セル |

\`\`\`ts
const answer = 42;
\`\`\`

![点](data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==)
`;

export function App() {
  return (
    <main className="app-root" style={{ height: "100vh", display: "grid", gridTemplateRows: "minmax(0, 1fr)" }}>
      <MarkdownEditor initialDoc={sample} />
    </main>
  );
}
