// Members of the legacy engine's document model that ours lacks, put into
// the program's own script world (beside the Automation bridge) before the
// page's scripts run. The page-automation object calls them by name through
// the bridge; the page's own scripts never see them, so a page that tests
// for the old engine takes the branch for ours:
//   document.frames          the frame windows: length, item(i)
//   document.parentWindow    the document's window
//   element.all, document.all.tags(name)
//   window.navigate(url)
//   window.execScript(code, language)   JScript only, run as the page's own
//   document.selection.createRange()    text, htmlText, pasteHTML(html)
//   element.fireEvent(name, event)
//   window.createPopup()                document, show(x, y, w, h[, anchor]), hide()
// The program's world shares the page's document but not its script
// objects: these members sit on this world's prototypes and window, and
// every element, the ones the page's scripts made included, has them here.
// A member the engine has natively is left alone.
// Members the bridge finds by a name in another letter case (FireEvent,
// Text) are enumerable: the bridge looks such names up among the
// enumerable ones.
(function () {
    'use strict';

    const GLOBAL_NAME = '__bulkrateLegacyMembers';
    if (Object.prototype.hasOwnProperty.call(window, GLOBAL_NAME))
        return;
    Object.defineProperty(window, GLOBAL_NAME, { value: true });

    function provide(target, name, descriptor) {
        if (name in target)
            return;
        Object.defineProperty(target, name, Object.assign({ configurable: true, enumerable: true }, descriptor));
    }
    function method(fn) {
        return { value: fn, writable: true };
    }
    // A computed member that an assignment replaces with a plain value, as
    // the page's own would.
    function computed(name, get) {
        return {
            get,
            set(value) {
                Object.defineProperty(this, name, { value, writable: true, configurable: true, enumerable: true });
            },
        };
    }

    // --- frames ---------------------------------------------------------

    function frameWindows(win) {
        return {
            get length() { return win ? win.length : 0; },
            item(index) {
                if (!win)
                    return null;
                if (typeof index === 'number')
                    return index >= 0 && index < win.length ? win[index] : null;
                for (let i = 0; i < win.length; ++i) {
                    try {
                        if (win[i].name === String(index))
                            return win[i];
                    } catch (e) { /* a frame of another origin has no name to us */ }
                }
                return null;
            },
        };
    }
    provide(Document.prototype, 'frames', computed('frames', function () { return frameWindows(this.defaultView); }));
    provide(Document.prototype, 'parentWindow', computed('parentWindow', function () { return this.defaultView; }));
    // A frame's window answers to the id of the frame element that holds it.
    if (window !== window.top)
        provide(Window.prototype, 'id', computed('id', function () {
            const holder = this.frameElement;
            return holder ? holder.id : '';
        }));

    // --- all and tags ---------------------------------------------------

    function allOf(root) {
        const every = root.getElementsByTagName('*');
        return {
            get length() { return every.length; },
            item(index) {
                if (typeof index === 'number')
                    return every.item(index);
                return every.namedItem(String(index));
            },
            tags(name) { return root.getElementsByTagName(String(name)); },
        };
    }
    provide(Element.prototype, 'all', computed('all', function () { return allOf(this); }));
    if (typeof HTMLAllCollection === 'function')
        provide(HTMLAllCollection.prototype, 'tags', method(function tags(name) {
            const owner = this.length > 0 ? this[0].ownerDocument : document;
            return owner.getElementsByTagName(String(name));
        }));

    // --- navigation and script ------------------------------------------

    provide(window, 'navigate', method(function navigate(url) {
        window.location.assign(String(url));
    }));

    // JScript runs as the page's own global code, in the page's world (a
    // script element always runs there): what it declares replaces the
    // page's globals of that name. An error in it goes to the page's own
    // error handling, as any of the page's scripts' would. There is no
    // VBScript here; any language but JScript is refused and changes
    // nothing. The DOM is reached through the prototypes: the page can name
    // a form "createElement" or "head".
    const createElement = Document.prototype.createElement;
    const documentElementOf = Object.getOwnPropertyDescriptor(Document.prototype, 'documentElement').get;
    const appendChild = Node.prototype.appendChild;
    const removeChild = Node.prototype.removeChild;
    const setScriptText = Object.getOwnPropertyDescriptor(HTMLScriptElement.prototype, 'text').set;
    provide(window, 'execScript', method(function execScript(code, language) {
        const lang = language === undefined || language === null ? '' : String(language).toLowerCase();
        if (lang !== '' && lang !== 'jscript' && lang !== 'javascript')
            throw new Error('execScript: no script engine for ' + language);
        const holder = documentElementOf.call(document);
        if (!holder)
            throw new Error('execScript: the document is empty');
        const script = createElement.call(document, 'script');
        setScriptText.call(script, String(code));
        appendChild.call(holder, script);
        removeChild.call(holder, script);
        return null;
    }));

    // --- selection ------------------------------------------------------

    // The range's content inside a bare copy of the element that holds it
    // (the writer's text rules depend on it). Read through the bridge, its
    // HTML is written the legacy way; the page's own scripts get the
    // engine's.
    function rangeBox(range) {
        const common = range.commonAncestorContainer;
        const holder = common.nodeType === Node.ELEMENT_NODE ? common : common.parentElement;
        const box = holder ? holder.cloneNode(false) : document.createElement('span');
        box.appendChild(range.cloneContents());
        return box;
    }

    function textRange(doc, range) {
        const object = {
            get text() { return range.toString(); },
            set text(value) {
                range.deleteContents();
                range.insertNode(doc.createTextNode(String(value)));
                range.collapse(false);
            },
            get htmlText() { return rangeBox(range).innerHTML; },
            pasteHTML(html) {
                range.deleteContents();
                const fragment = range.createContextualFragment(String(html));
                const last = fragment.lastChild;
                range.insertNode(fragment);
                if (last)
                    range.setStartAfter(last);
                range.collapse(true);
            },
        };
        // Where the bridge finds what to write for an htmlText read.
        Object.defineProperty(object, '__bulkrateHtmlSource', { value: () => rangeBox(range) });
        return object;
    }

    function selectionOf(doc) {
        const win = doc.defaultView;
        const live = win ? win.getSelection() : null;
        const has = () => live !== null && live.rangeCount > 0;
        return {
            get type() { return has() && !live.isCollapsed ? 'Text' : 'None'; },
            createRange() {
                if (has())
                    return textRange(doc, live.getRangeAt(0).cloneRange());
                // Nothing selected: an empty range at the start of the body.
                const range = doc.createRange();
                range.setStart(doc.body || doc.documentElement, 0);
                return textRange(doc, range);
            },
            empty() {
                if (live)
                    live.removeAllRanges();
            },
        };
    }
    provide(Document.prototype, 'selection', computed('selection', function () { return selectionOf(this); }));

    // --- events ---------------------------------------------------------

    const MOUSE_EVENTS = new Set(['click', 'dblclick', 'mousedown', 'mouseup', 'mousemove', 'mouseover', 'mouseout',
                                  'contextmenu']);
    const KEY_EVENTS = new Set(['keydown', 'keyup', 'keypress']);
    const QUIET_EVENTS = new Set(['focus', 'blur', 'load', 'unload', 'mouseenter', 'mouseleave', 'scroll']);

    // Fires the event named as the legacy engine named it ("onclick") and
    // tells whether no handler cancelled it.
    provide(Element.prototype, 'fireEvent', method(function fireEvent(name) {
        const full = String(name);
        if (!/^on./i.test(full))
            throw new TypeError('fireEvent: an event name begins with "on"');
        const type = full.slice(2).toLowerCase();
        const options = { bubbles: !QUIET_EVENTS.has(type), cancelable: true };
        const event = MOUSE_EVENTS.has(type) ? new MouseEvent(type, Object.assign({ view: window }, options))
            : KEY_EVENTS.has(type) ? new KeyboardEvent(type, options)
            : new Event(type, options);
        return this.dispatchEvent(event);
    }));

    // What showElement replaced when it hid an element (an input's type or
    // the display of its style), so that showing it again restores it.
    const hiddenFrom = new WeakMap();
    provide(Element.prototype, '__bulkrateHiddenFrom', {
        enumerable: false,
        get() { return hiddenFrom.get(this); },
        set(value) {
            if (value === null || value === undefined)
                hiddenFrom.delete(this);
            else
                hiddenFrom.set(this, String(value));
        },
    });

    // --- popup ----------------------------------------------------------

    // Colour values the legacy engine read without "#" (six hexadecimal
    // digits, also inside the border shorthands). Our engine takes them
    // only for a few properties even in quirks mode, so the popup's styles
    // read them the legacy way.
    const COLOUR_PROPERTIES = new Set([
        'color', 'backgroundColor', 'background', 'border', 'borderColor', 'borderTop', 'borderRight',
        'borderBottom', 'borderLeft', 'borderTopColor', 'borderRightColor', 'borderBottomColor', 'borderLeftColor',
        'outline', 'outlineColor',
        'background-color', 'border-color', 'border-top', 'border-right', 'border-bottom', 'border-left',
        'border-top-color', 'border-right-color', 'border-bottom-color', 'border-left-color', 'outline-color',
    ]);
    function legacyColours(value) {
        return String(value).replace(/(^|[\s,(])([0-9a-fA-F]{6})(?=$|[\s,)])/g, '$1#$2');
    }
    function legacyStyle(declaration) {
        return new Proxy(declaration, {
            get(target, name) {
                if (name === 'setProperty')
                    return function setProperty(property, value, priority) {
                        const legacy = COLOUR_PROPERTIES.has(String(property)) ? legacyColours(value) : value;
                        return target.setProperty(property, legacy, priority);
                    };
                const value = target[name];
                return typeof value === 'function' ? value.bind(target) : value;
            },
            set(target, name, value) {
                target[name] = COLOUR_PROPERTIES.has(name) ? legacyColours(value) : value;
                return true;
            },
        });
    }
    // Every element style of the window `win` (the popup's own) reads colours
    // the legacy way.
    function readColoursAsLegacy(win) {
        const proto = win.HTMLElement.prototype;
        const own = Object.getOwnPropertyDescriptor(proto, 'style');
        if (!own || !own.get)
            return;
        const legacy = new WeakMap();
        Object.defineProperty(proto, 'style', {
            configurable: true,
            enumerable: own.enumerable,
            get() {
                const declaration = own.get.call(this);
                let style = legacy.get(declaration);
                if (!style) {
                    style = legacyStyle(declaration);
                    legacy.set(declaration, style);
                }
                return style;
            },
            set: own.set,
        });
    }

    // The top-left corner of a window's viewport on the screen: for the top
    // window the view's place, which the program puts into the page with
    // each call (the engine knows only the place of the top-level window);
    // for a frame its frame element's content box inside its parent.
    function viewportOnScreen(win) {
        let x = 0, y = 0;
        let current = win;
        for (;;) {
            let holder = null;
            try {
                holder = current.frameElement;
            } catch (e) { /* another origin */ }
            if (!holder)
                break;
            const box = holder.getBoundingClientRect();
            const style = current.parent.getComputedStyle(holder);
            x += box.left + holder.clientLeft + parseFloat(style.paddingLeft || '0');
            y += box.top + holder.clientTop + parseFloat(style.paddingTop || '0');
            current = current.parent;
        }
        const view = current.__bulkrateViewOrigin || { x: current.screenX, y: current.screenY };
        const zoom = screenPixelsPerPagePixel(current);
        return { x: view.x + x * zoom, y: view.y + y * zoom };
    }

    // A zoomed view shows a page pixel as more or fewer screen pixels: what
    // the legacy popup gave in screen pixels keeps its place and size.
    function screenPixelsPerPagePixel(top) {
        const origin = top.__bulkrateViewOrigin;
        const zoom = origin ? Number(origin.zoom) : 1;
        return zoom > 0 && isFinite(zoom) ? zoom : 1;
    }

    function createPopup(win) {
        const doc = win.document;
        const frame = doc.createElement('iframe');
        frame.tabIndex = -1;
        frame.setAttribute('frameborder', '0');
        frame.style.cssText = 'position: fixed; display: none; margin: 0; padding: 0; border: 0; left: 0; top: 0;' +
            ' width: 0; height: 0; z-index: 2147483647; background: transparent';
        doc.documentElement.appendChild(frame);
        const inner = frame.contentWindow;
        const popupDocument = frame.contentDocument;
        // Written without a doctype: the legacy popup's document rendered in
        // quirks mode.
        popupDocument.open();
        popupDocument.write('<html><head></head><body></body></html>');
        popupDocument.close();
        readColoursAsLegacy(inner);
        let open = false;
        return {
            get document() { return popupDocument; },
            get isOpen() { return open; },
            show(x, y, width, height, anchor) {
                const zoom = screenPixelsPerPagePixel(win.top);
                let left, top;
                if (anchor && typeof anchor.getBoundingClientRect === 'function') {
                    const box = anchor.getBoundingClientRect();
                    const anchorView = viewportOnScreen(anchor.ownerDocument.defaultView);
                    const ownView = viewportOnScreen(win);
                    left = (Number(x) + anchorView.x - ownView.x) / zoom + box.left;
                    top = (Number(y) + anchorView.y - ownView.y) / zoom + box.top;
                } else {
                    const view = viewportOnScreen(win);
                    left = (Number(x) - view.x) / zoom;
                    top = (Number(y) - view.y) / zoom;
                }
                frame.style.left = left + 'px';
                frame.style.top = top + 'px';
                frame.style.width = Number(width) / zoom + 'px';
                frame.style.height = Number(height) / zoom + 'px';
                frame.style.display = 'block';
                open = true;
            },
            hide() {
                frame.style.display = 'none';
                open = false;
            },
        };
    }
    provide(window, 'createPopup', method(function () { return createPopup(window); }));
})();
