// The page side of the Automation bridge. Evaluated in the page's main world
// at document creation; the program reaches page objects only through it.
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

  function encode(value) {
    switch (typeof value) {
      case 'string': return { t: 's', v: value };
      case 'number': return { t: 'n', v: value };
      case 'bigint': return { t: 'n', v: Number(value) };
      case 'boolean': return { t: 'b', v: value };
      case 'object':
      case 'function':
        if (value === null) return { t: 'e' };
        return { t: 'o', id: keep(value), k: token };
      default: return { t: 'e' };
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

  // outerHTML and innerHTML as the legacy engine wrote them.
  function legacyHtml(object, key) {
    const writer = window.__bulkrateLegacyHtml;
    if (!writer || !(isNodeOf(object, 1) || isNodeOf(object, 9))) return undefined;
    if (key === 'outerHTML') return writer.outerHTML(object);
    if (key === 'innerHTML') return writer.innerHTML(object);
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
      if (object === undefined || object === null) return { t: 'e' };
      try {
        const key = resolve(object, name);
        if (key === undefined) return { t: 'e' };
        const legacy = legacyHtml(object, key);
        if (legacy !== undefined) return encode(legacy);
        const value = object[key];
        const decoded = args.map(decode);
        if (typeof value === 'function' && decoded.length > 0) return encode(invoke(object, value, key, decoded));
        if (decoded.length > 0 && value && typeof value.item === 'function') return encode(value.item(...decoded));
        return encode(value);
      } catch (e) {
        return { t: 'e' };
      }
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
      if (object === undefined || object === null) return { t: 'x' };
      try {
        const key = resolve(object, name);
        const fn = key === undefined ? undefined : object[key];
        if (typeof fn !== 'function') return { t: 'x' };
        return encode(invoke(object, fn, key, args.map(decode)));
      } catch (e) {
        return { t: 'x' };
      }
    },
    release(handle) {
      if (handle && handle.k === token) table.delete(handle.id);
    },
    size() { return table.size; },
  };
  Object.defineProperty(window, '__bulkrateAutomation', { value: Object.freeze(api) });
})();
