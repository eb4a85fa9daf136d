// The legacy engine's HTML writer, injected into every page's main world.
//
// The list readers look for fixed markers in the document's HTML as the
// legacy engine wrote it out ("<TD class=tdSide>", "target=_blank>",
// "<DIV><A href=\"...", "<SCRIPT>PageInfo(...)</SCRIPT>"). Our engine writes
// HTML its own way, so outerHTML and innerHTML read through the bridge come
// from here: window.__bulkrateLegacyHtml.outerHTML(node) and .innerHTML(node),
// for an Element or the Document (whose root element is written).
//
// The rules of the legacy writer:
//  1. HTML element names in capitals; unknown elements keep the name the page
//     gave them; comments verbatim; no DOCTYPE.
//  2. Attribute names in lower case, except the legacy spellings (cellSpacing,
//     colSpan, vAlign, noWrap, maxLength ...), in the order the DOM holds them.
//  3. Boolean attributes bare: CHECKED in capitals, the others by rule 2.
//  4. A value is quoted when it is empty, when the attribute is href or src or
//     not a known HTML attribute, or when the value holds white space, " ' % <
//     or >. Quote " , or ' when the value holds " and no '; with both, " and
//     &quot; inside. & stays as it is.
//  5. style as "NAME: value" pairs joined by "; ", from the attribute's text.
//  6. Void elements without end tag; every other element gets its end tag.
//  7. Text: & < > escaped, U+00A0 as &nbsp;; outside PRE, TEXTAREA, XMP and
//     LISTING white-space runs become one space and white-space-only text
//     between block elements is dropped; SCRIPT and STYLE content verbatim.
//  8. CR LF before the start tag of block elements, except at the very start.
//
// How: the engine's own serialization of the node is rewritten in one pass.
// Walking the DOM from script instead makes the engine build a script object
// for every node on first touch, which on a list page that has just loaded
// (every page the rating pass reads) costs a third to a half more time and
// keeps those objects alive. The engine's serialization keeps all that the
// rules need: attributes in DOM order with their own values (only &, " and
// U+00A0 escaped, undone here), text escaped as rule 7 wants it, raw-text
// content verbatim, void elements without children or end tag, comments
// verbatim.
//
// Where the legacy writer's behaviour is not known, this writer decides:
//  - "Known" HTML elements and attributes are the fixed lists below (HTML 4,
//    HTML 5 and the old extensions), not what the engine happens to support,
//    so the output does not change with the engine's version.
//  - Values come from the attributes, never from the live state: a box the
//    user ticked is not CHECKED unless its attribute says so.
//  - A boolean attribute is written bare whatever its value (checked="false"
//    still means checked in HTML).
//  - White space is the HTML set: space, tab, LF, FF, CR. U+00A0 is not white
//    space for collapsing; it is &nbsp; in text and in values, where it makes
//    the value quoted (as any Unicode white space does).
//  - Text is collapsed as the engine writes it, so adjacent text nodes count
//    as one. White-space-only text is dropped when on both of its sides there
//    is a block boundary: the nearest sibling that is an element or text with
//    more than white space is a block element, or there is no such sibling
//    and the parent is a block element. Comments are looked through. Block
//    elements are those of rule 8 plus the page structure (HTML, HEAD, TITLE,
//    META, LINK, BASE, STYLE, FRAMESET, FRAME, COLGROUP, COL, ...), the lists,
//    the HTML 5 sections, SELECT, OPTION, OPTGROUP, and SCRIPT and NOSCRIPT,
//    which show nothing in the flow of text.
//  - Inside PRE, TEXTAREA, XMP and LISTING (at any depth) text is kept as it
//    is (escaped) and no CR LF is added. Content of PRE, TEXTAREA and
//    LISTING that starts with a line feed gets one more after the start tag,
//    the one the parser drops.
//  - Raw-text content (SCRIPT, STYLE and also XMP, IFRAME, NOEMBED, NOFRAMES,
//    NOSCRIPT, PLAINTEXT, which the parser reads the same way) is verbatim.
//  - Style: CSS comments are removed; a declaration without a name, without a
//    ":" or without a value is left out; ";" inside quotes or brackets does not
//    split; each value is trimmed and its white-space runs become one space;
//    names are written in capitals, but custom properties (--name) keep their
//    case, which var() depends on. An empty result
//    is written style="".
//  - Children of a void element (only script can put them there) are not
//    written. A template writes its content as its children.
//  - SVG and MathML elements: the local name as the DOM holds it (viewBox,
//    foreignObject keep their case), attributes by their qualified names,
//    every value quoted, always an end tag, never a CR LF; they are not block
//    elements. HTML inside them (foreignObject, desc, title, MathML text) is
//    HTML again. The namespace of the node asked for comes from the DOM; below
//    it, as the HTML parser places elements (svg and math open foreign
//    content, the names that break out of it are HTML).
//  - Processing instructions and doctypes are not written. A node that is
//    neither an Element nor the Document gives "".
//  - The engine's serializer is reached through the DOM prototypes, so a form
//    control named "outerHTML" cannot stand in for it; frames' documents work.
//  - Raw-text content is written whole whatever it holds, its own end tag
//    included: its extent is taken from the DOM, not from a search. Inside a
//    template's content, which the DOM keeps apart, it ends at its end tag.
//  - Known limit: a script-made comment holding "-->" ends there.
(function () {
    'use strict';

    const GLOBAL_NAME = '__bulkrateLegacyHtml';
    if (Object.prototype.hasOwnProperty.call(window, GLOBAL_NAME))
        return;

    const NAMESPACES = new Map([
        ['http://www.w3.org/1999/xhtml', 'html'],
        ['http://www.w3.org/2000/svg', 'svg'],
        ['http://www.w3.org/1998/Math/MathML', 'math'],
    ]);
    const ELEMENT_NODE = 1, DOCUMENT_NODE = 9;
    const XHTML_NAMESPACE = 'http://www.w3.org/1999/xhtml';

    function getter(proto, name) {
        const get = Object.getOwnPropertyDescriptor(proto, name).get;
        return (object) => get.call(object);
    }
    const nodeTypeOf = getter(Node.prototype, 'nodeType');
    const parentNodeOf = getter(Node.prototype, 'parentNode');
    const localNameOf = getter(Element.prototype, 'localName');
    const namespaceOf = getter(Element.prototype, 'namespaceURI');
    const outerHTMLOf = getter(Element.prototype, 'outerHTML');
    const innerHTMLOf = getter(Element.prototype, 'innerHTML');
    const documentElementOf = getter(Document.prototype, 'documentElement');
    const getAttribute = Element.prototype.getAttribute;
    const elementsByTagName = Element.prototype.getElementsByTagName;

    const setOf = (words) => new Set(words.trim().split(/\s+/));

    const KNOWN_ELEMENTS = setOf(`
        a abbr acronym address applet area article aside audio b base basefont bdi bdo
        bgsound big blink blockquote body br button canvas caption center cite code col
        colgroup data datalist dd del details dfn dialog dir div dl dt em embed fieldset
        figcaption figure font footer form frame frameset h1 h2 h3 h4 h5 h6 head header
        hgroup hr html i iframe img input ins isindex kbd keygen label legend li link
        listing main map mark marquee menu menuitem meta meter multicol nav nextid nobr
        noembed noframes noscript object ol optgroup option output p param picture
        plaintext pre progress q rb rp rt rtc ruby s samp script search section select
        slot small source spacer span strike strong style sub summary sup table tbody td
        template textarea tfoot th thead time title tr track tt u ul var video wbr xmp`);

    // Rule 8: a line break before the start tag.
    const LINE_BREAK_ELEMENTS = setOf(`
        p div h1 h2 h3 h4 h5 h6 ul ol li dl dt dd table caption thead tbody tfoot tr td
        th form blockquote pre address center hr fieldset body`);

    // Rule 7: white-space-only text between these is dropped.
    const BLOCK_ELEMENTS = new Set([...LINE_BREAK_ELEMENTS, ...setOf(`
        html head title meta link base style frameset frame noframes colgroup col
        article aside nav section header footer main figure figcaption details summary
        menu dir hgroup dialog legend listing xmp plaintext select optgroup option
        script noscript`)]);

    const VOID_ELEMENTS = setOf(`
        area base basefont bgsound br col embed frame hr img input isindex keygen link
        meta param source track wbr`);

    const PREFORMATTED_ELEMENTS = setOf('pre textarea xmp listing plaintext');

    const RAW_TEXT_ELEMENTS = setOf('script style xmp iframe noembed noframes noscript plaintext');

    const LEADING_LINE_FEED_EATEN = setOf('pre textarea listing');

    // Start tags that the HTML parser never leaves inside SVG or MathML.
    const FOREIGN_BREAKOUT_ELEMENTS = setOf(`
        b big blockquote body br center code dd div dl dt em embed h1 h2 h3 h4 h5 h6 head
        hr i img li listing menu meta nobr ol p pre ruby s small span strong strike sub
        sup table tt u ul var`);

    // Foreign elements whose children are HTML.
    const HTML_INSIDE = {
        svg: setOf('foreignObject desc title'),
        math: setOf('mi mo mn ms mtext'),
        other: new Set(),
    };

    const LEGACY_ATTRIBUTE_NAMES = new Map([
        'cellSpacing', 'cellPadding', 'colSpan', 'rowSpan', 'vAlign', 'bgColor', 'leftMargin',
        'topMargin', 'noWrap', 'maxLength', 'readOnly', 'tabIndex', 'accessKey', 'useMap',
        'frameBorder', 'CHECKED',
    ].map((name) => [name.toLowerCase(), name]));

    const BOOLEAN_ATTRIBUTES = setOf(`
        allowfullscreen async autofocus autoplay checked compact controls declare default
        defer disabled formnovalidate hidden inert ismap itemscope loop multiple muted
        nohref noresize noshade novalidate nowrap open playsinline readonly required
        reversed selected truespeed`);

    const KNOWN_ATTRIBUTES = new Set([...BOOLEAN_ATTRIBUTES, ...setOf(`
        abbr accept accept-charset accesskey action align alink allow alt archive
        autocapitalize autocomplete axis background behavior bgcolor border bordercolor
        bordercolordark bordercolorlight bottommargin cellpadding cellspacing char charoff
        charset cite class classid clear code codebase codetype color cols colspan
        content contenteditable coords crossorigin data datetime decoding dir direction
        dirname download draggable enctype enterkeyhint face for form formaction
        formenctype formmethod formtarget frame frameborder headers height high href
        hreflang hspace http-equiv id inputmode integrity is itemid itemprop itemref
        itemtype kind label lang language leftmargin link list loading longdesc low
        manifest marginheight marginwidth max maxlength media method min minlength name
        nonce object optimum pattern ping placeholder popover poster preload profile
        referrerpolicy rel rev rightmargin rows rowspan rules sandbox scheme scope
        scrollamount scrolldelay scrolling shape size sizes slot span spellcheck src
        srcdoc srclang srcset standby start step style summary tabindex target text
        title topmargin translate type usemap valign value valuetype version vlink
        vspace width wrap
        onabort onafterprint onbeforeprint onbeforeunload onblur oncanplay onchange
        onclick oncontextmenu oncopy oncut ondblclick ondrag ondragend ondragenter
        ondragleave ondragover ondragstart ondrop onended onerror onfocus onfocusin
        onfocusout onhashchange oninput oninvalid onkeydown onkeypress onkeyup onload
        onmessage onmousedown onmouseenter onmouseleave onmousemove onmouseout
        onmouseover onmouseup onmousewheel onpagehide onpageshow onpaste onpause onplay
        onpopstate onreset onresize onscroll onselect onstorage onsubmit ontoggle
        onunload onwheel`)]);

    const HTML_WHITE_SPACE_RUN = /[\t\n\f\r ]+/g;
    const HTML_WHITE_SPACE_ONLY = /^[\t\n\f\r ]*$/;
    // Text with something to collapse (most text has not).
    const COLLAPSIBLE = /[\t\n\f\r]| {2}/;
    const VALUE_NEEDS_QUOTES = /[\s"'%<>]/;
    // The engine escapes these in attribute values (lt and gt in later versions).
    const SERIALIZER_ESCAPES = /&(amp|quot|nbsp|lt|gt);/g;
    const UNESCAPED = { amp: '&', quot: '"', nbsp: '\u00a0', lt: '<', gt: '>' };
    const NO_BREAK_SPACE = /\u00a0/g;
    const unescapeEntity = (_, name) => UNESCAPED[name];
    const FOREIGN_ATTRIBUTE = / ([^=]*(?:=(?!")[^=]*)*)="([^"]*)"/g;
    const ENCODING_ATTRIBUTE = / encoding="([^"]*)"/;
    // Caches of names stop growing here: a page that makes up names by the
    // thousand gets them worked out each time instead.
    const NAME_CACHE_LIMIT = 1024;

    // What the rules say of an HTML element, by its local name, worked out
    // once per name: a list page repeats a handful of names thousands of times.
    const htmlElements = new Map();
    function htmlElement(localName) {
        let info = htmlElements.get(localName);
        if (info === undefined) {
            const name = KNOWN_ELEMENTS.has(localName) ? localName.toUpperCase() : localName;
            info = {
                open: '<' + name,
                openOnNewLine: '\r\n<' + name,
                close: '</' + name + '>',
                lineBreak: LINE_BREAK_ELEMENTS.has(localName),
                isVoid: VOID_ELEMENTS.has(localName),
                block: BLOCK_ELEMENTS.has(localName),
                pre: PREFORMATTED_ELEMENTS.has(localName),
                raw: RAW_TEXT_ELEMENTS.has(localName),
                leadingLineFeedEaten: LEADING_LINE_FEED_EATEN.has(localName),
            };
            if (htmlElements.size < NAME_CACHE_LIMIT)
                htmlElements.set(localName, info);
        }
        return info;
    }

    // The same for attribute names of HTML elements.
    const htmlAttributes = new Map();
    function htmlAttribute(serializedName) {
        let info = htmlAttributes.get(serializedName);
        if (info === undefined) {
            const name = serializedName.toLowerCase();
            info = {
                prefix: ' ' + (LEGACY_ATTRIBUTE_NAMES.get(name) || name),
                bare: BOOLEAN_ATTRIBUTES.has(name),
                style: name === 'style',
                alwaysQuoted: name === 'href' || name === 'src' || !KNOWN_ATTRIBUTES.has(name),
            };
            if (htmlAttributes.size < NAME_CACHE_LIMIT)
                htmlAttributes.set(serializedName, info);
        }
        return info;
    }

    // The declarations of a style attribute's text, split at ";" outside
    // quotes and brackets, with CSS comments removed.
    function styleDeclarations(text) {
        const declarations = [];
        let current = '';
        let quote = '';
        let depth = 0;
        for (let i = 0; i < text.length; ++i) {
            const c = text[i];
            if (quote) {
                current += c;
                if (c === '\\' && i + 1 < text.length)
                    current += text[++i];
                else if (c === quote)
                    quote = '';
            } else if (c === '/' && text[i + 1] === '*') {
                const end = text.indexOf('*/', i + 2);
                i = end < 0 ? text.length : end + 1;
            } else if (c === ';' && depth === 0) {
                declarations.push(current);
                current = '';
            } else {
                if (c === '"' || c === "'")
                    quote = c;
                else if (c === '(' || c === '[')
                    ++depth;
                else if ((c === ')' || c === ']') && depth > 0)
                    --depth;
                current += c;
            }
        }
        declarations.push(current);
        return declarations;
    }

    function legacyStyle(text) {
        const pairs = [];
        for (const declaration of styleDeclarations(text)) {
            const colon = declaration.indexOf(':');
            if (colon < 0)
                continue;
            const name = declaration.slice(0, colon).trim();
            const value = declaration.slice(colon + 1).replace(HTML_WHITE_SPACE_RUN, ' ').trim();
            // Custom property names are case-sensitive: var() must still find them.
            if (name && value)
                pairs.push((name.startsWith('--') ? name : name.toUpperCase()) + ': ' + value);
        }
        return pairs.join('; ');
    }

    // A value as written: U+00A0 as &nbsp;, as in text, since GBK has no
    // such character and an address holding one would break.
    function valueText(value) {
        return value.indexOf('\u00a0') < 0 ? value : value.replace(NO_BREAK_SPACE, '&nbsp;');
    }

    function quotedValue(value) {
        if (!value.includes('"'))
            return '"' + value + '"';
        if (!value.includes("'"))
            return "'" + value + "'";
        return '"' + value.replace(/"/g, '&quot;') + '"';
    }

    // The namespace of an element that the engine's markup opens inside
    // `parent`, as the HTML parser would have placed it.
    function namespaceInside(parent, name) {
        if (parent.childNamespace === 'html')
            return name === 'svg' || name === 'math' ? name : 'html';
        if (FOREIGN_BREAKOUT_ELEMENTS.has(name))
            return 'html';
        return name === 'svg' || name === 'math' ? name : parent.childNamespace;
    }

    function childNamespace(namespace, name, encoding) {
        if (namespace === 'html' || HTML_INSIDE[namespace].has(name))
            return 'html';
        if (namespace === 'math' && name === 'annotation-xml' && /^(text\/html|application\/xhtml\+xml)$/i.test(encoding))
            return 'html';
        return namespace;
    }

    // One open element while rewriting: what its children need to know.
    // blockBefore: whether a block boundary precedes the next child (rule 7);
    // pending: a blank waits for what follows it to be written or dropped;
    // placeholders: blanks already in the output (a comment came after them)
    // that are emptied if they are dropped.
    function level(name, close, namespace, block, pre) {
        return { name, close, childNamespace: namespace, block, pre, blockBefore: block, pending: false, placeholders: null,
                 inTemplate: false };
    }

    // The attributes of the engine's start tag (` name="value"` each,
    // values escaped by the engine) written by rules 2 to 5.
    function legacyAttributes(markup) {
        let written = '';
        for (let i = 0; markup.charCodeAt(i) === 0x20;) {
            const equals = markup.indexOf('="', i + 1);
            const quote = markup.indexOf('"', equals + 2);
            const attribute = htmlAttribute(markup.slice(i + 1, equals));
            const raw = markup.slice(equals + 2, quote);
            i = quote + 1;
            if (attribute.bare) {
                written += attribute.prefix;
                continue;
            }
            const value = raw.indexOf('&') < 0 ? raw : raw.replace(SERIALIZER_ESCAPES, unescapeEntity);
            const text = attribute.style ? legacyStyle(value) : value;
            const quoted = attribute.alwaysQuoted || text === '' || VALUE_NEEDS_QUOTES.test(text);
            written += attribute.prefix + '=' + (quoted ? quotedValue(valueText(text)) : text);
        }
        return written;
    }

    // A list page repeats the same few attribute sets (` class="tdSide"`)
    // thousands of times; links, each with its own address, are not kept.
    const htmlAttributeSets = new Map();
    function htmlAttributesOf(markup) {
        let written = htmlAttributeSets.get(markup);
        if (written === undefined) {
            written = legacyAttributes(markup);
            if (markup.length <= 80 && htmlAttributeSets.size < NAME_CACHE_LIMIT)
                htmlAttributeSets.set(markup, written);
        }
        return written;
    }

    function foreignAttributes(markup) {
        return markup.replace(FOREIGN_ATTRIBUTE, (_, name, raw) =>
            ' ' + name + '=' + quotedValue(valueText(raw.replace(SERIALIZER_ESCAPES, unescapeEntity))));
    }

    // The blanks waiting at `entry`'s level (see `level`) are dropped when a
    // block boundary follows them, else written; true when written.
    function settle(out, entry, blockFollows) {
        if (entry.placeholders !== null) {
            if (blockFollows) {
                for (const index of entry.placeholders)
                    out[index] = '';
            }
            entry.placeholders = null;
        }
        if (entry.pending && !blockFollows)
            out.push(' ');
        entry.pending = false;
        return !blockFollows;
    }

    // Rewrites the engine's markup of the children of `base` (or, when
    // `rootNamespace` is given, of one element in that namespace). One loop
    // over the markup with the steps written out in it: the engine compiles a
    // long-running loop early, and a call per token would keep it waiting.
    function rewrite(markup, base, rootNamespace, rawTextExtent) {
        const out = [];
        let started = false; // anything written: no CR LF at the very start
        const stack = [base];
        let top = base;
        let i = 0;
        let clean = false;
        const length = markup.length;
        while (i < length) {
            const lt = markup.indexOf('<', i);
            const textEnd = lt < 0 ? length : lt;
            if (textEnd > i) {
                // Text, escaped by the engine as rule 7 wants it.
                const content = markup.slice(i, textEnd);
                i = textEnd;
                if (top.pre) {
                    out.push(content);
                    started = true;
                } else if ((clean = !COLLAPSIBLE.test(content)) ? content !== ' ' : !HTML_WHITE_SPACE_ONLY.test(content)) {
                    if (top.pending || top.placeholders !== null)
                        settle(out, top, false);
                    out.push(clean ? content : content.replace(HTML_WHITE_SPACE_RUN, ' '));
                    started = true;
                    top.blockBefore = false;
                } else if (top.blockBefore) {
                    top.pending = true;
                } else {
                    out.push(' ');
                    started = true;
                }
                continue;
            }
            const next = markup.charCodeAt(i + 1);
            if (next === 0x2f) { // "/": an end tag
                let end = markup.indexOf('>', i);
                if (end < 0)
                    end = length;
                const name = markup.slice(i + 2, end);
                i = end + 1;
                // An end tag without its open element (the markup of a
                // foreign element taken for HTML, say) is left out.
                let depth = stack.length - 1;
                while (depth > 0 && stack[depth].name !== name)
                    --depth;
                while (depth > 0 && stack.length > depth) {
                    if (top.pending || top.placeholders !== null)
                        settle(out, top, top.block);
                    out.push(top.close);
                    started = true;
                    stack.pop();
                    top = stack[stack.length - 1];
                }
                continue;
            }
            if (next === 0x21 || next === 0x3f) { // "<!": comment or doctype; "<?": processing instruction
                const comment = markup.startsWith('<!--', i);
                const end = comment ? markup.indexOf('-->', i + 4) : markup.indexOf('>', i);
                const stop = end < 0 ? length : end + (comment ? 3 : 1);
                if (comment) {
                    if (top.pending) { // the blank goes before the comment
                        (top.placeholders || (top.placeholders = [])).push(out.length);
                        out.push(' ');
                        top.pending = false;
                    }
                    out.push(markup.slice(i, stop));
                    started = true;
                }
                i = stop;
                continue;
            }

            // A start tag: `<name`, then ` name="value"` per attribute, then `>`.
            let nameEnd = i + 1;
            for (let c = markup.charCodeAt(nameEnd); nameEnd < length && c !== 0x20 && c !== 0x3e; c = markup.charCodeAt(++nameEnd))
                ;
            const name = markup.slice(i + 1, nameEnd);
            let attributesEnd = nameEnd;
            while (markup.charCodeAt(attributesEnd) === 0x20) {
                const equals = markup.indexOf('="', attributesEnd + 1);
                const quote = equals < 0 ? -1 : markup.indexOf('"', equals + 2);
                attributesEnd = quote < 0 ? length : quote + 1;
            }
            const attributes = markup.slice(nameEnd, attributesEnd);
            const tagEnd = markup.indexOf('>', attributesEnd);
            i = tagEnd < 0 ? length : tagEnd + 1;

            const namespace = rootNamespace ? rootNamespace
                : top.childNamespace === 'html' && name !== 'svg' && name !== 'math' ? 'html' : namespaceInside(top, name);
            rootNamespace = '';
            const info = namespace === 'html' ? htmlElement(name) : null;
            const block = info !== null && info.block;
            if (top.pending || top.placeholders !== null)
                started = settle(out, top, block) || started;
            if (info === null) {
                out.push('<' + name + foreignAttributes(attributes) + '>');
            } else {
                const open = !top.pre && info.lineBreak && started ? info.openOnNewLine : info.open;
                out.push(attributes === '' ? open + '>' : open + htmlAttributesOf(attributes) + '>');
            }
            started = true;
            top.blockBefore = block;
            if (info === null) {
                const encoding = name === 'annotation-xml' ? (ENCODING_ATTRIBUTE.exec(attributes) || ['', ''])[1] : '';
                const inTemplate = top.inTemplate;
                top = level(name, '</' + name + '>', childNamespace(namespace, name, encoding), false, top.pre);
                top.inTemplate = inTemplate;
                stack.push(top);
            } else if (!info.isVoid) {
                const inTemplate = top.inTemplate || name === 'template';
                top = level(name, info.close, 'html', block, top.pre || info.pre);
                top.inTemplate = inTemplate;
                stack.push(top);
                // The parser drops a line feed right after <PRE>, <TEXTAREA>
                // and <LISTING>: one more keeps the content's own.
                if (info.leadingLineFeedEaten && markup.charCodeAt(i) === 0x0a)
                    out.push('\n');
                if (info.raw) {
                    // Raw text, verbatim. Its extent comes from the DOM: the
                    // text may hold the element's own end tag (a script's
                    // document.write inside "<!--", or script-made text).
                    const endTag = '</' + name + '>';
                    const extent = top.inTemplate ? undefined : rawTextExtent(name);
                    let end = extent !== undefined && markup.startsWith(endTag, i + extent)
                        ? i + extent : markup.indexOf(endTag, i);
                    if (end < 0)
                        end = length;
                    if (end > i)
                        out.push(markup.slice(i, end));
                    i = end;
                }
            }
        }
        while (stack.length > 1) {
            settle(out, top, top.block);
            out.push(top.close);
            stack.pop();
            top = stack[stack.length - 1];
        }
        settle(out, base, base.block);
        return out.join('');
    }

    // The node's type, 0 for what is not a node. The getters work on nodes
    // of other frames too, where instanceof would not.
    function typeOfNode(node) {
        try {
            return nodeTypeOf(node);
        } catch (e) {
            return 0;
        }
    }

    // The element to write: a document stands for its root element.
    function elementOf(node) {
        const type = typeOfNode(node);
        const element = type === DOCUMENT_NODE ? documentElementOf(node) : type === ELEMENT_NODE ? node : null;
        return element && typeOfNode(element) === ELEMENT_NODE ? element : null;
    }

    function namespaceKindOf(element) {
        return NAMESPACES.get(namespaceOf(element)) || 'other';
    }

    // Whether `element` stands inside a preformatted element (itself
    // included when `self`), which decides how its text is written.
    function insidePreformatted(element, self) {
        for (let n = self ? element : parentNodeOf(element); n; n = parentNodeOf(n)) {
            if (typeOfNode(n) === ELEMENT_NODE && namespaceKindOf(n) === 'html' && PREFORMATTED_ELEMENTS.has(localNameOf(n)))
                return true;
        }
        return false;
    }

    // Where the engine's markup of a raw-text element's content ends: the
    // extents, in markup order, of the HTML elements of one name at or below
    // `root` (`self`: root is one), looked up only for names the markup
    // holds. Elements inside a template's content are not among them.
    function rawTextExtents(root, self) {
        const byName = new Map();
        return (name) => {
            if (self) {
                self = false;
                return innerHTMLOf(root).length;
            }
            let entry = byName.get(name);
            if (entry === undefined) {
                entry = { elements: elementsByTagName.call(root, name), next: 0 };
                byName.set(name, entry);
            }
            while (entry.next < entry.elements.length) {
                const element = entry.elements[entry.next++];
                if (namespaceOf(element) === XHTML_NAMESPACE)
                    return innerHTMLOf(element).length;
            }
            return undefined;
        };
    }

    function outerHTML(node) {
        const element = elementOf(node);
        if (!element)
            return '';
        const base = level('', '', 'html', false, insidePreformatted(element, false));
        const namespace = namespaceKindOf(element);
        const raw = namespace === 'html' && RAW_TEXT_ELEMENTS.has(localNameOf(element));
        return rewrite(outerHTMLOf(element), base, namespace, rawTextExtents(element, raw));
    }

    function innerHTML(node) {
        const element = elementOf(node);
        if (!element)
            return '';
        const namespace = namespaceKindOf(element);
        const name = localNameOf(element);
        const info = namespace === 'html' ? htmlElement(name) : null;
        if (info !== null && info.isVoid)
            return '';
        const markup = innerHTMLOf(element);
        if (info !== null && info.raw)
            return markup;
        const encoding = namespace === 'math' ? getAttribute.call(element, 'encoding') || '' : '';
        const base = level('', '', childNamespace(namespace, name, encoding), info !== null && info.block,
                           insidePreformatted(element, true));
        base.inTemplate = info !== null && name === 'template';
        return rewrite(markup, base, '', rawTextExtents(element, false));
    }

    Object.defineProperty(window, GLOBAL_NAME, {
        value: Object.freeze({ outerHTML, innerHTML }),
        enumerable: false,
        writable: false,
        configurable: false,
    });
})();
