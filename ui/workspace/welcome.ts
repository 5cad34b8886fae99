// The first tab's text when nothing else is restored. The draft check at
// start-up compares against this exact text, so it is the same in every
// interface language.

export const welcomeDocument = [
  "# verdel へようこそ",
  "",
  "左上の **「フォルダを開く」** から作業フォルダを選ぶと、左に .md ファイルが並びます。",
  "ファイルをクリックで開き、**Ctrl+S** で保存できます（未保存のときはタイトルに ● が付きます）。",
  "",
  "## 編集の心臓（M1）",
  "",
  "左で書くと、右のプレビューに*即座に*反映され、スクロールも連動します。",
  "",
  "- [x] チェックリスト（完了）",
  "- [ ] チェックリスト（未完了）",
  "",
  "~~取り消し線~~ と `インラインコード` も使えます。",
  "",
].join("\n");
