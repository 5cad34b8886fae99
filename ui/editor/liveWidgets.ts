import type { EditorState, TransactionSpec } from "@codemirror/state";
import { EditorView, WidgetType } from "@codemirror/view";
import { leaveTextField } from "./leaveTextField";
import { clampImageWidth, findImageNode, imageTagMarkup, readImage } from "./livePreviewImages";

/// Draws a list marker as a dot.
export class BulletWidget extends WidgetType {
  eq(): boolean {
    return true;
  }

  toDOM(): HTMLElement {
    const dot = document.createElement("span");
    dot.className = "cm-lp-bullet";
    dot.textContent = "•";
    return dot;
  }

  ignoreEvent(): boolean {
    return true;
  }
}

/// The change that ticks or clears the task box whose "[" stands at
/// `boxPos`, or null when the text there is no longer a task box (the
/// widget may outlive its text by a moment).
export function taskBoxToggle(state: EditorState, boxPos: number, checked: boolean): TransactionSpec | null {
  if (!/^\[[ xX]\]$/.test(state.sliceDoc(boxPos, boxPos + 3))) return null;
  return {
    changes: { from: boxPos + 1, to: boxPos + 2, insert: checked ? " " : "x" },
    userEvent: "input",
  };
}

/// A task item's "[ ]" or "[x]" drawn as a checkbox that writes back.
export class TaskCheckboxWidget extends WidgetType {
  constructor(
    readonly boxPos: number,
    readonly checked: boolean,
  ) {
    super();
  }

  eq(other: TaskCheckboxWidget): boolean {
    return other.boxPos === this.boxPos && other.checked === this.checked;
  }

  toDOM(view: EditorView): HTMLElement {
    const box = document.createElement("input");
    box.type = "checkbox";
    box.className = "cm-lp-check";
    box.checked = this.checked;
    // The box takes no focus; a syntax-bar edit in progress is committed
    // before the box writes.
    box.addEventListener("mousedown", (event) => {
      event.preventDefault();
      leaveTextField(view.dom);
    });
    box.addEventListener("change", () => {
      const toggle = taskBoxToggle(view.state, this.boxPos, this.checked);
      if (toggle) view.dispatch(toggle);
      else box.checked = this.checked;
    });
    return box;
  }

  ignoreEvent(): boolean {
    return false;
  }
}

const pictureAddress = /^(http:|https:|data:)/i;

/// An image: a picture with a resize handle for web and data addresses, a
/// chip naming it for anything else (local files are not loaded).
export class ImageWidget extends WidgetType {
  constructor(
    readonly url: string,
    readonly alt: string,
    readonly width: number | null,
  ) {
    super();
  }

  eq(other: ImageWidget): boolean {
    return other.url === this.url && other.alt === this.alt && other.width === this.width;
  }

  toDOM(view: EditorView): HTMLElement {
    if (!pictureAddress.test(this.url)) {
      const chip = document.createElement("span");
      chip.className = "cm-lp-imgchip";
      chip.textContent = `🖼 ${this.alt || "画像"}`;
      return chip;
    }
    const wrap = document.createElement("span");
    wrap.className = "cm-lp-imgwrap";
    const img = document.createElement("img");
    img.className = "cm-lp-img";
    // The editor learns of the picture's height only by measuring again.
    img.addEventListener("load", () => view.requestMeasure());
    img.src = this.url;
    img.alt = this.alt;
    if (this.width !== null && this.width > 0) fixWidth(img, this.width);
    const handle = document.createElement("span");
    handle.className = "cm-lp-imghandle";
    handle.title = "ドラッグでサイズ変更";
    handle.addEventListener("mousedown", (event) => this.resize(view, wrap, img, event));
    wrap.append(img, handle);
    return wrap;
  }

  ignoreEvent(): boolean {
    return true;
  }

  private resize(view: EditorView, wrap: HTMLElement, img: HTMLImageElement, start: MouseEvent): void {
    start.preventDefault();
    start.stopPropagation();
    leaveTextField(view.dom);
    // The committed edit may have redrawn this very image.
    if (!wrap.isConnected) return;
    const startX = start.clientX;
    const startWidth = img.getBoundingClientRect().width;
    const widthAt = (x: number) => clampImageWidth(startWidth + (x - startX), view.contentDOM.clientWidth);
    wrap.classList.add("resizing");
    fixWidth(img, startWidth);
    const doc = wrap.ownerDocument;
    const move = (event: MouseEvent) => fixWidth(img, widthAt(event.clientX));
    const release = (event: MouseEvent) => {
      doc.removeEventListener("mousemove", move);
      doc.removeEventListener("mouseup", release);
      wrap.classList.remove("resizing");
      const width = widthAt(event.clientX);
      // The picture may have gone while the button was held (another tab,
      // another layout): its position then means nothing in the text shown.
      if (!wrap.isConnected) return;
      const range = findImageNode(view, view.posAtDOM(wrap));
      if (!range || readImage(view.state.sliceDoc(range.from, range.to)).url !== this.url) return;
      view.dispatch({
        changes: { ...range, insert: imageTagMarkup(this.url, this.alt, width) },
        userEvent: "input",
      });
    };
    doc.addEventListener("mousemove", move);
    doc.addEventListener("mouseup", release);
  }
}

function fixWidth(img: HTMLImageElement, width: number): void {
  img.style.width = `${width}px`;
  img.style.maxHeight = "none";
}
