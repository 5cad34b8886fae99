// A web page's worth of clipboard HTML of about the given size: articles of
// headings, paragraphs with links and emphasis, lists, a table and code, with
// the inline styles a browser's copy puts on every element.

const style = ` style="color: rgb(0, 0, 0); font-size: 16px; font-weight: 400; letter-spacing: normal; text-align: start;"`;

function section(n: number): string {
  return [
    `<h2${style}>Section ${n}</h2>`,
    `<p${style}>Paragraph ${n} with <b>bold</b>, <i>emphasis</i>, <code>code</code> and <a href="https://example.com/${n}">a link</a>; it goes on for a while to look like prose that people copy.</p>`,
    `<ul${style}><li>first item ${n}</li><li>second <a href="https://example.org/${n}">item</a></li><li><input type="checkbox" checked>done ${n}</li></ul>`,
    `<table${style}><thead><tr><th>key</th><th>value</th></tr></thead><tbody><tr><td>a${n}</td><td>1</td></tr><tr><td>b${n}</td><td>2</td></tr></tbody></table>`,
    `<pre${style}><code class="language-js">function f${n}() {\n  return ${n};\n}\n</code></pre>`,
  ].join("");
}

export function benchHtml(bytes: number): string {
  const parts: string[] = ['<meta charset="utf-8">'];
  let size = parts[0].length;
  for (let n = 1; size < bytes; n++) {
    const piece = section(n);
    parts.push(piece);
    size += piece.length;
  }
  return parts.join("");
}
