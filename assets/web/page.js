// The game's screen drawn from the scene the game sends, and the player's presses sent back.
// Canvas units: x to the right, y up, origin at the centre of the 720 x 1280 screen.
'use strict';
(function () {
  const W = 720, H = 1280;
  const QUALITY = ['#ffffff', '#00ff00', '#00a2ff', '#ff00ff', '#ffba00', '#ff0000', '#ff99ff'];
  const phone = document.getElementById('phone');
  const frame = document.getElementById('frame');
  const link = document.getElementById('link');
  const note = document.getElementById('note');
  const chooser = document.getElementById('chooser');
  const shown = new Map();  // node id -> element
  let scale = 1;

  function fit() {
    scale = Math.max(0.1, Math.min(window.innerWidth / W, (window.innerHeight - 30) / H));
    phone.style.transform = `scale(${scale})`;
    frame.style.width = `${W * scale}px`;
    frame.style.height = `${H * scale}px`;
  }
  window.addEventListener('resize', fit);
  fit();

  // The runs flow inline in one block, so that a line break in any run breaks the whole text.
  function textInto(el, runs) {
    el.textContent = '';
    const flow = document.createElement('div');
    el.appendChild(flow);
    for (const run of runs) {
      const span = document.createElement('span');
      span.textContent = run.t;
      span.style.color = run.c;
      span.style.fontSize = `${run.s}px`;
      if (run.b) span.style.fontWeight = 'bold';
      if (run.i) span.style.fontStyle = 'italic';
      flow.appendChild(span);
    }
  }

  function child(el, cls) {
    let c = el.querySelector(`:scope > .${cls}`);
    if (!c) {
      c = document.createElement('div');
      c.className = cls;
      el.appendChild(c);
    }
    return c;
  }

  function drop(el, cls) {
    const c = el.querySelector(`:scope > .${cls}`);
    if (c) c.remove();
  }

  function draw(el, it) {
    const [x0, y0, x1, y1] = it.r;
    const s = el.style;
    s.left = `${x0 + W / 2}px`;
    s.top = `${H / 2 - y1}px`;
    s.width = `${x1 - x0}px`;
    s.height = `${y1 - y0}px`;
    s.clipPath = it.v ? `inset(${y1 - it.v[3]}px ${x1 - it.v[2]}px ${it.v[1] - y0}px ${it.v[0] - x0}px)` : '';
    el.dataset.path = it.p;
    const cls = ['item'];
    if (it.img) {
      cls.push('img');
      s.setProperty('--c', it.img.c);
      const q = it.img.s ? /color_(\d+)/.exec(it.img.s) : null;
      if (q) {
        cls.push('sprite', 'quality');
        s.setProperty('--c', QUALITY[Number(q[1]) % QUALITY.length]);
      } else if (it.img.s) {
        cls.push('sprite');
      }
      if (it.img.f !== undefined) {
        // A bar's fill: white pictures are tinted, so the bar reads as one.
        s.background = 'transparent';
        const fill = child(el, 'fill');
        fill.style.width = `${it.img.f * 100}%`;
        const tint = it.img.bar === 'top' ? '#e8d25a' : '#3fbf4f';
        fill.style.background = it.img.c === '#ffffffff' ? tint : it.img.c;
      } else {
        drop(el, 'fill');
        s.background = it.img.s ? '' : it.img.c;
      }
      // A one-character picture is a digit of a picture number: drawn as the digit.
      const name = it.img.s ? it.img.s.split('/').pop() : '';
      if (name.length === 1) {
        cls.push('digit');
        child(el, 'sprite-name').textContent = name;
      } else if (name) {
        child(el, 'sprite-name').textContent = name;
      } else {
        drop(el, 'sprite-name');
      }
    } else {
      s.background = '';
      drop(el, 'fill');
      drop(el, 'sprite-name');
    }
    if (it.txt) textInto(child(el, 'text'), it.txt);
    else drop(el, 'text');
    if (it.ctl) {
      cls.push('ctl', it.ctl.k);
      if (it.ctl.on) cls.push('on');
      if (it.ctl.off) cls.push('blocked');
      el.title = it.ctl.off || '';
      el.dataset.kind = it.ctl.k;
      el.options = it.ctl.options || null;
    } else {
      el.title = '';
      delete el.dataset.kind;
    }
    if (it.fig) {
      cls.push('figure');
      child(el, 'anim').textContent = it.fig.anim;
    } else {
      drop(el, 'anim');
    }
    if (it.num !== undefined) {
      cls.push('number');
      s.setProperty('--life', `${Math.max(0.1, it.num)}s`);
    }
    if (it.scroll) cls.push('scroll');
    el.className = cls.join(' ');
  }

  // A message sets the items that are new or changed; the order lists every item shown.
  function render(screen) {
    for (const it of screen.set) {
      let el = shown.get(it.id);
      if (!el) {
        el = document.createElement('div');
        shown.set(it.id, el);
        phone.appendChild(el);
      }
      draw(el, it);
    }
    const seen = new Set();
    screen.order.forEach((id, i) => {
      seen.add(id);
      const el = shown.get(id);
      if (el) el.style.zIndex = i + 1;
    });
    for (const [id, el] of shown) {
      if (!seen.has(id)) {
        el.remove();
        shown.delete(id);
      }
    }
    note.textContent = screen.note || '';
  }

  function connect() {
    const events = new EventSource('/events');
    events.addEventListener('open', () => { link.textContent = '已连接'; link.className = ''; });
    events.addEventListener('screen', (e) => {
      try { render(JSON.parse(e.data)); } catch (err) { console.error(err); }
    });
    events.addEventListener('error', () => { link.textContent = '未连接'; link.className = 'down'; });
  }

  function send(action) {
    fetch('/action', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(action) })
      .then((r) => { if (!r.ok) r.text().then((t) => { note.textContent = t || `refused (${r.status})`; }); })
      .catch(() => { note.textContent = '未连接'; });
  }

  function canvasPoint(e) {
    const box = phone.getBoundingClientRect();
    const x = (e.clientX - box.left) / scale - W / 2;
    const y = H / 2 - (e.clientY - box.top) / scale;
    return { x: Math.max(-W / 2, Math.min(W / 2, x)), y: Math.max(-H / 2, Math.min(H / 2, y)) };
  }

  // The topmost control drawn under the point: a dropdown or an input asks for the pick or the
  // text first. The game checks the press itself.
  function controlUnder(e) {
    for (const el of document.elementsFromPoint(e.clientX, e.clientY)) {
      if (!phone.contains(el) || el === phone) continue;
      const item = el.closest('.item');
      if (item && item.dataset.kind) return item;
      if (item && item.classList.contains('img')) return null;
    }
    return null;
  }

  function choose(p, options) {
    chooser.textContent = '';
    options.forEach((o, index) => {
      const b = document.createElement('button');
      b.textContent = o;
      b.addEventListener('click', () => { chooser.hidden = true; send({ type: 'choose', x: p.x, y: p.y, index }); });
      chooser.appendChild(b);
    });
    chooser.hidden = false;
  }

  let drag = null;
  phone.addEventListener('pointerdown', (e) => {
    chooser.hidden = true;
    drag = { y: e.clientY, start: canvasPoint(e), moved: false };
  });
  phone.addEventListener('pointermove', (e) => {
    if (!drag) return;
    const dy = (e.clientY - drag.y) / scale;
    if (Math.abs(dy) < 8 && !drag.moved) return;
    drag.moved = true;
    drag.y = e.clientY;
    send({ type: 'scroll', x: drag.start.x, y: drag.start.y, amount: -dy });
  });
  phone.addEventListener('pointerup', (e) => {
    const d = drag;
    drag = null;
    if (!d || d.moved) return;
    const p = canvasPoint(e);
    const item = controlUnder(e);
    if (item && item.dataset.kind === 'dropdown' && item.options) return choose(p, item.options);
    if (item && item.dataset.kind === 'input') {
      const text = window.prompt('输入', '');
      if (text !== null) send({ type: 'type', x: p.x, y: p.y, text });
      return;
    }
    send({ type: 'press', x: p.x, y: p.y });
  });
  phone.addEventListener('wheel', (e) => {
    e.preventDefault();
    const p = canvasPoint(e);
    send({ type: 'scroll', x: p.x, y: p.y, amount: e.deltaY });
  }, { passive: false });

  connect();
})();
