// The page side of the Automation bridge. Evaluated at document creation in
// the program's own script world, which shares the page's document but none
// of its script objects: what the page's scripts do to their globals and
// prototypes (a replaced apply, push or getElementsByTagName) does not reach
// here. The program reaches page objects only through it.
// Objects handed to the program live in a table under a number until the
// program releases them or the document goes away; every handle carries
// the document's token, so a handle of an earlier document finds nothing.
(function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__bulkrateAutomation'))
    return;

  const token = Math.random().toString(36).slice(2) + Date.now().toString(36);
  const table = new Map();
  let nextId = 1;
  // name lookups without regard to letter case, per prototype
  const foldedNames = new WeakMap();

  function keep(object) {
    const id = nextId++;
    table.set(id, object);
    return id;
  }

  // An answer crosses as one string whose first character tells its kind:
  // 's' and the text, 'n' and the number as JavaScript writes it, 'b1' or
  // 'b0', 'o' and the handle ("o12:token"), 'e' for nothing. One string
  // costs the engine less to hand over than an object of two members.
  function encode(value) {
    switch (typeof value) {
      case 'string': return 's' + value;
      case 'number': return 'n' + value;
      case 'bigint': return 'n' + Number(value);
      case 'boolean': return value ? 'b1' : 'b0';
      case 'object':
      case 'function':
        if (value === null) return 'e';
        return 'o' + keep(value) + ':' + token;
      default: return 'e';
    }
  }

  function decode(argument) {
    if (argument === null || typeof argument !== 'object') return argument;
    if (argument.t === 'o') return argument.k === token ? table.get(argument.id) : undefined;
    return undefined;
  }

  function target(handle) {
    if (!handle || handle.k !== token) return undefined;
    return table.get(handle.id);
  }

  // The exact member first, then the one that differs only in letter case.
  function resolve(object, name) {
    if (name in object) return name;
    const folded = name.toLowerCase();
    const proto = Object.getPrototypeOf(object);
    let names = proto ? foldedNames.get(proto) : undefined;
    if (!names) {
      names = new Map();
      for (const key in object) {
        const lower = key.toLowerCase();
        if (!names.has(lower)) names.set(lower, key);
      }
      if (proto) foldedNames.set(proto, names);
    }
    const key = names.get(folded);
    if (key !== undefined && key in object) return key;
    // Members of this object alone (expandos) are not in the cached map.
    for (const own of Object.keys(object))
      if (own.toLowerCase() === folded) return own;
    return undefined;
  }

  // Read through the prototype: a form's control named "nodeType" would
  // shadow the form's own member.
  const nodeTypeOf = Object.getOwnPropertyDescriptor(Node.prototype, 'nodeType').get;
  function isNodeOf(object, kind) {
    try {
      return nodeTypeOf.call(object) === kind;
    } catch (e) {
      return false;
    }
  }

  // HTML reads: the program writes outerHTML, innerHTML and a text range's
  // htmlText the legacy engine's way from the engine's own markup, with the
  // facts the markup does not hold. The DOM is reached through the
  // prototypes, so a form control named "outerHTML" cannot stand in for it;
  // the getters work on nodes of other frames too.
  const XHTML_NAMESPACE = 'http://www.w3.org/1999/xhtml';
  const NAMESPACE_KINDS = new Map([
    [XHTML_NAMESPACE, 'html'],
    ['http://www.w3.org/2000/svg', 'svg'],
    ['http://www.w3.org/1998/Math/MathML', 'math'],
  ]);
  function getter(proto, name) {
    const get = Object.getOwnPropertyDescriptor(proto, name).get;
    return (object) => get.call(object);
  }
  const parentNodeOf = getter(Node.prototype, 'parentNode');
  const localNameOf = getter(Element.prototype, 'localName');
  const namespaceOf = getter(Element.prototype, 'namespaceURI');
  const outerHTMLOf = getter(Element.prototype, 'outerHTML');
  const innerHTMLOf = getter(Element.prototype, 'innerHTML');
  const documentElementOf = getter(Document.prototype, 'documentElement');
  const getAttribute = Element.prototype.getAttribute;
  const elementsByTagName = Element.prototype.getElementsByTagName;
  // Through the prototype: a form or image named "getElementsByTagName" is
  // a member of the document in every world.
  const documentElementsByTagName = Document.prototype.getElementsByTagName;

  // The collections a read counts through, kept while their element lives:
  // the engine keeps a live collection's length until the document changes,
  // but only while the collection itself is kept, and a collection nobody
  // holds is collected between reads, so each read would walk the whole
  // document again for every name.
  const keptCollections = new WeakMap();
  function collectionOf(node, name) {
    let byName = keptCollections.get(node);
    if (byName === undefined) keptCollections.set(node, (byName = new Map()));
    let found = byName.get(name);
    if (found === undefined) byName.set(name, (found = (isNodeOf(node, 9) ? documentElementsByTagName : elementsByTagName).call(node, name)));
    return found;
  }

  // A long markup crosses in parts: an answer of more than about 230 KB
  // costs the engine several times what the same text costs in pieces (a
  // part is at most 192 KB even in three-byte characters). The other parts
  // wait here under a number until the program has read them; a read the
  // program gave up on is dropped two reads later.
  const MARKUP_PART = 65536;
  const unsentMarkup = new Map();
  let nextRead = 1;

  // Where each part of `text` starts, never between the two halves of a
  // character.
  function partStarts(text) {
    const starts = [0];
    for (let at = MARKUP_PART; at < text.length; at += MARKUP_PART) {
      const before = text.charCodeAt(at - 1);
      starts.push(before >= 0xd800 && before <= 0xdbff ? at - 1 : at);
    }
    return starts;
  }

  // The element's markup (`part`: 'outer' or 'inner'; a document stands for
  // its root element) with the local names of its HTML ancestors and the
  // content length of each raw-text element (of `rawNames`) at or below it,
  // per name in document order: the markup alone cannot tell where a script
  // holding "</script>" ends.
  function markup(node, part, rawNames) {
    const element = isNodeOf(node, 9) ? documentElementOf(node) : node;
    if (!isNodeOf(element, 1)) return 's';
    const outer = part === 'outer';
    const space = NAMESPACE_KINDS.get(namespaceOf(element)) || 'other';
    const ancestors = [];
    for (let n = parentNodeOf(element); n; n = parentNodeOf(n)) {
      if (isNodeOf(n, 1) && namespaceOf(n) === XHTML_NAMESPACE) ancestors.push(localNameOf(n));
    }
    // Per name in document order, which is all the program needs: it takes
    // them per name as the markup meets them.
    const rawTexts = [];
    const measure = (e) => {
      if (namespaceOf(e) === XHTML_NAMESPACE) rawTexts.push(localNameOf(e), innerHTMLOf(e).length);
    };
    for (const name of rawNames) {
      if (outer && localNameOf(element) === name) measure(element);
      const found = collectionOf(element, name);
      for (let i = 0; i < found.length; ++i) measure(found[i]);
    }
    const text = outer ? outerHTMLOf(element) : innerHTMLOf(element);
    const starts = partStarts(text);
    let read = 0;
    if (starts.length > 1) {
      read = nextRead++;
      unsentMarkup.set(read, { text, starts, left: starts.length - 1 });
      for (const key of unsentMarkup.keys()) {
        if (unsentMarkup.size > 2) unsentMarkup.delete(key);
      }
    }
    return {
      t: 'h',
      o: outer,
      m: read ? text.slice(0, starts[1]) : text,
      l: text.length,
      r: read,
      p: starts.length,
      n: localNameOf(element),
      s: space,
      e: space === 'math' ? getAttribute.call(element, 'encoding') || '' : '',
      a: ancestors,
      x: rawTexts,
    };
  }

  // What an HTML read of the member `key` of `object` writes, or undefined
  // when the member is read as any other.
  function htmlSource(object, key) {
    if (key === 'outerHTML' || key === 'innerHTML')
      return isNodeOf(object, 1) || isNodeOf(object, 9) ? { node: object, part: key.slice(0, 5) } : undefined;
    if (key === 'htmlText' && typeof object.__bulkrateHtmlSource === 'function')
      return { node: object.__bulkrateHtmlSource(), part: 'inner' };
    return undefined;
  }

  // Collections answer "item" without an argument with their first member.
  function invoke(object, fn, key, args) {
    if (key === 'item' && args.length === 0 && typeof object.length === 'number')
      return fn.call(object, 0);
    return fn.apply(object, args);
  }

  const api = {
    token: token,
    root() { return encode(document); },
    get(handle, name, args) {
      const object = target(handle);
      if (object === undefined || object === null) return 'e';
      try {
        const key = resolve(object, name);
        if (key === undefined) return 'e';
        const value = object[key];
        const decoded = args.map(decode);
        if (typeof value === 'function' && decoded.length > 0) return encode(invoke(object, value, key, decoded));
        if (decoded.length > 0 && value && typeof value.item === 'function') return encode(value.item(...decoded));
        return encode(value);
      } catch (e) {
        return 'e';
      }
    },
    // An HTML read: the markup to write (see markup), else as get.
    html(handle, name, rawNames) {
      const object = target(handle);
      if (object === undefined || object === null) return 'e';
      try {
        const key = resolve(object, name);
        const source = key === undefined ? undefined : htmlSource(object, key);
        if (source !== undefined) return markup(source.node, source.part, rawNames);
      } catch (e) {
        return 'e';
      }
      return api.get(handle, name, []);
    },
    put(handle, name, argument) {
      const object = target(handle);
      if (object === undefined || object === null) return false;
      try {
        const key = resolve(object, name);
        if (key === undefined) return false;
        object[key] = decode(argument);
        return true;
      } catch (e) {
        return false;
      }
    },
    call(handle, name, args) {
      const object = target(handle);
      if (object === undefined || object === null) return 'x';
      try {
        const key = resolve(object, name);
        const fn = key === undefined ? undefined : object[key];
        if (typeof fn !== 'function') return 'x';
        return encode(invoke(object, fn, key, args.map(decode)));
      } catch (e) {
        return 'x';
      }
    },
    release(handle) {
      if (handle && handle.k === token) table.delete(handle.id);
    },
    // Part `part` of the markup of read `read` (see markup), or null when
    // there is no such part.
    markupPart(read, part) {
      const entry = unsentMarkup.get(read);
      if (entry === undefined || !(part >= 1 && part < entry.starts.length)) return null;
      if (--entry.left === 0) unsentMarkup.delete(read);
      return entry.text.slice(entry.starts[part], entry.starts[part + 1]);
    },
    // The number of elements of the document, which an HTML read's bound
    // grows with.
    elementCount() { return collectionOf(document, '*').length; },
    size() { return table.size; },
    markup,
  };
  Object.defineProperty(window, '__bulkrateAutomation', { value: Object.freeze(api) });
})();
