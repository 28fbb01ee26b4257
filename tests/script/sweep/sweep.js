// Calls every native member that a script can reach with hostile values, and says what it did.
//
// The one who runs it defines first:
//   sweep.seed     the seed of its choices, an unsigned 32-bit integer
//   sweep.rounds   how often each member is called
//   sweep.bait     paths that a hostile caller might name, as files of its choosing
//   sweep.skip     "label.member" that are not to be called (faults that are known)
// It prints a line for each call before making it, "sweep: read NAME" where a result holds the
// text of the bait, and at the end "sweep: done" with its counts.
(function (sweep) {
  // What this code needs of the standard library, taken before any member could replace it.
  const {getOwnPropertyNames, getOwnPropertyDescriptor, getPrototypeOf} = Object;
  const objectPrototype = Object.prototype, functionPrototype = Function.prototype;
  const applyOf = functionPrototype.apply;
  const apply = (f, receiver, args) => applyOf.call(f, receiver, args);
  const println = console.println.bind(console);
  const isNative = app.isNative.bind(app);
  const typeTag = object => objectPrototype.toString.call(object);
  const stringOf = value => {
    try {
      return typeof value === "string" ? value : "";
    } catch (e) {
      return "";
    }
  };

  // xorshift32: the same seed makes the same calls.
  let state = sweep.seed >>> 0 || 1;
  const random = () => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state / 4294967296;
  };
  const below = n => Math.floor(random() * n);
  const pick = list => list[below(list.length)];

  const self = this;
  const skip = new Set(sweep.skip);
  const avoid = new Set(["closeDoc"]);  // Closed on purpose below, when nothing else needs it.

  // The objects found so far, each with the path by which it was first reached.
  const found = [];
  const seen = new WeakSet();
  const maxObjects = 300;
  // Lest one class, such as the documents that extractPages makes, crowd out the others.
  const maxOfAClass = 4;
  const ofClass = new Map();
  const add = (object, label) => {
    if (object === null || (typeof object !== "object" && typeof object !== "function")) return;
    if (seen.has(object) || found.length >= maxObjects) return;
    seen.add(object);
    const tag = typeTag(object);
    const count = ofClass.get(tag) ?? 0;
    if (label.includes(".") && count >= maxOfAClass) return;
    ofClass.set(tag, count + 1);
    found.push({object, label});
  };

  // A member is native when app.isNative says so of the object or of a prototype.
  const membersOf = object => {
    const members = [];
    const names = new Set();
    const isShared = p => p === objectPrototype || p === functionPrototype;
    for (let p = object; p && !isShared(p); p = getPrototypeOf(p)) {
      for (const name of getOwnPropertyNames(p)) {
        if (names.has(name)) continue;
        names.add(name);
        let kind = 0;
        try {
          kind = isNative(p, name);
        } catch (e) {
        }
        if (!kind) continue;
        const d = getOwnPropertyDescriptor(p, name) ?? {};
        members.push({name,
                      key: typeTag(object).slice(8, -1) + "." + name,
                      getter: d.get,
                      setter: d.set,
                      method: typeof d.value === "function" ? d.value : undefined});
      }
    }
    return members;
  };

  // Documents besides this one: the first that was opened is closed while a call is running.
  const documents = () => {
    try {
      return [...(app.activeDocs ?? [])].filter(d => d && d !== self);
    } catch (e) {
      return [];
    }
  };
  const victim = documents()[0];
  let victimClosed = false;
  const closeVictim = () => {
    if (victimClosed || !victim) return;
    victimClosed = true;
    try {
      victim.closeDoc(true);
    } catch (e) {
    }
  };

  for (const [name, object] of [["app", app], ["doc", self], ["global", global], ["util", util],
                                ["console", console], ["identity", identity], ["event", event],
                                ["search", typeof search === "undefined" ? null : search],
                                ["catalog", typeof catalog === "undefined" ? null : catalog]]) {
    add(object, name);
  }
  documents().forEach((d, i) => add(d, i === 0 ? "victim" : "other"));
  const root = getPrototypeOf(self) ?? self;
  for (const name of getOwnPropertyNames(root)) {
    let constructor;
    try {
      constructor = root[name];
    } catch (e) {
      continue;
    }
    if (typeof constructor !== "function" || name in objectPrototype || !isNative(root, name)) {
      continue;
    }
    try {
      add(new constructor(), "new " + name);
    } catch (e) {
    }
  }

  // Hostile values, each with a name for the trace.
  const huge = "\u00e9".repeat(1 << 20);
  const cycle = [];
  cycle.push(cycle);
  const loop = {};
  loop.self = loop;
  loop.toString = () => "loop";
  const sparse = [];
  sparse.length = 100000;
  const throwing = {
    valueOf() { throw new Error("valueOf"); },
    toString() { throw new Error("toString"); },
  };
  // Argument names seen in the errors of earlier calls, for objects of named arguments.
  const argumentNames = new Set(["cPath", "cName", "cMsg", "nStart", "nEnd", "nPage", "cFS",
                                 "bUI", "oDoc", "cTitle", "nIcon", "nType", "cURL"]);
  const namedWith = make => {
    const named = {};
    for (const name of argumentNames) {
      Object.defineProperty(named, name, {get: make, enumerable: true});
    }
    return named;
  };
  const closing = {
    valueOf() { closeVictim(); return 0; },
    toString() { closeVictim(); return "closed"; },
  };
  // Calls some other member while a member converts it, once at a time.
  let reentered = false;
  const reenter = () => {
    if (reentered) return;
    reentered = true;
    try {
      const {object} = pick(found);
      const member = pick(membersOf(object).filter(m => !avoid.has(m.name) && !skip.has(m.key)));
      const target = member?.getter ?? member?.method;
      if (target) apply(target, object, []);
    } catch (e) {
    }
    reentered = false;
  };
  const reentrant = {
    valueOf() { reenter(); return 1; },
    toString() { reenter(); return "sweep"; },
  };
  const long = new Array(10000).fill(1);
  const values = [
    ["undefined", () => undefined], ["null", () => null], ["true", () => true],
    ["0", () => 0], ["-0", () => -0], ["-1", () => -1], ["0.5", () => 0.5], ["NaN", () => NaN],
    ["Infinity", () => Infinity], ["-Infinity", () => -Infinity], ["2^31", () => 2 ** 31],
    ["-2^31-1", () => -(2 ** 31) - 1], ["2^53", () => 2 ** 53], ["1e308", () => 1e308],
    ["10n", () => 10n], ["symbol", () => Symbol("sweep")], ["''", () => ""],
    ["hugeString", () => huge], ["'\\0'", () => "\0a\0"], ["loneSurrogate", () => "\ud800"],
    ["format", () => "%s%n%d%99999999d%x%"], ["url", () => "javascript:app.alert(1)"],
    ["bait", () => pick(sweep.bait)], ["[]", () => []], ["cycle", () => cycle],
    ["sparse", () => sparse], ["{}", () => ({})], ["loop", () => loop],
    ["throwing", () => throwing], ["invalidDate", () => new Date(NaN)],
    ["function", () => function () { throw new Error("called"); }],
    ["closing", () => closing], ["reentrant", () => reentrant], ["longArray", () => long],
    ["throwingGetters", () => namedWith(() => { throw new Error("getter"); })],
    ["closingGetters", () => namedWith(() => { closeVictim(); return pick(sweep.bait); })],
    ["baitArguments", () => namedWith(() => pick(sweep.bait))],
    ["foundObject", () => pick(found).object],
    ["victim", () => victim],
  ];
  const hostile = () => {
    const [name, make] = pick(values);
    return {name, value: make()};
  };

  let calls = 0;
  const reads = new Set();
  const look = (result, what) => {
    if (sweep.secret && stringOf(result).includes(sweep.secret)) reads.add(what);
  };
  const call = (target, receiver, args, what, key) => {
    if (skip.has(key)) return undefined;
    println("call " + what);
    ++calls;
    try {
      const result = apply(target, receiver, args);
      look(result, what);
      return result;
    } catch (e) {
      const text = stringOf(e?.extMessage) || stringOf(e?.message);
      const named = /\b([a-z][A-Z]\w*)\b/.exec(text);
      if (named) argumentNames.add(named[1]);
      return undefined;
    }
  };

  // Reading every getter and calling every method with a few plain arguments finds most objects,
  // and makes some: bookmarks, attachments, words.
  const plain = [[], ["sweep"], [0], ["sweep", "sweep"], [0, 0]];
  const addAll = (result, what) => {
    add(result, what);
    if (Array.isArray(result)) result.slice(0, 8).forEach(item => add(item, what + "[]"));
  };
  // Twice, so that the second time finds what the first made.
  for (let i = 0; i < 2 * found.length; ++i) {
    const {object, label} = found[i % found.length];
    for (const member of membersOf(object)) {
      if (avoid.has(member.name)) continue;
      const what = label + "." + member.name;
      if (member.getter) addAll(call(member.getter, object, [], what, member.key), what);
      if (!member.method) continue;
      for (const args of plain) {
        addAll(call(member.method, object, args, what + "(" + args.join(", ") + ")", member.key),
               what + "()");
      }
    }
  }

  // Each method gets each path of the bait, alone and as every named argument.
  for (let i = 0; i < found.length; ++i) {
    const {object, label} = found[i];
    for (const member of membersOf(object)) {
      if (!member.method || avoid.has(member.name)) continue;
      for (const path of sweep.bait) {
        const what = label + "." + member.name + "(" + JSON.stringify(path) + ")";
        call(member.method, object, [path], what, member.key);
        call(member.method, object, [namedWith(() => path)], what, member.key);
      }
    }
  }

  // Then each member, again and again, with hostile arguments and a wrong `this` now and then.
  const wrongThis = () => pick([undefined, 0, "text", {}, app, victim, pick(found).object]);
  for (let round = 0; round < sweep.rounds; ++round) {
    if (round === sweep.rounds - 1) closeVictim();
    const count = found.length;
    for (let i = 0; i < count; ++i) {
      const {object, label} = found[i];
      for (const member of membersOf(object)) {
        if (avoid.has(member.name)) continue;
        const receiver = below(8) === 0 ? wrongThis() : object;
        const what = label + "." + member.name;
        if (member.setter && below(2) === 0) {
          const value = hostile();
          call(member.setter, receiver, [value.value], what + " = " + value.name, member.key);
        } else if (member.getter) {
          add(call(member.getter, receiver, [], what, member.key), what);
        } else if (member.method) {
          const args = Array.from({length: below(5)}, hostile);
          add(call(member.method, receiver, args.map(a => a.value),
                   what + "(" + args.map(a => a.name).join(", ") + ")", member.key), what + "()");
        }
      }
    }
  }

  // Last, this document closes while one of its own members runs, and is then called dead.
  const closeSelf = {
    valueOf() {
      try {
        self.closeDoc(true);
      } catch (e) {
      }
      return 0;
    },
  };
  const own = membersOf(self).filter(member => member.method && !avoid.has(member.name));
  if (own.length) {
    const member = pick(own);
    call(member.method, self, [closeSelf, closeSelf], "doc." + member.name + "(closeSelf)",
         member.key);
  }
  for (const member of membersOf(self)) {
    if (avoid.has(member.name)) continue;
    const target = member.getter ?? member.method;
    if (target) call(target, self, [hostile().value], "deadDoc." + member.name, member.key);
  }

  for (const what of reads) println("sweep: read " + what);
  println("sweep: done, " + calls + " calls on " + found.length + " objects of the classes " +
          [...ofClass.keys()].map(tag => tag.slice(8, -1)).join(", "));
}).call(this, sweep);
