// The collector's page: reads the API and draws its charts as SVG. Every text from the store goes
// in as text (textContent, attribute values), never as markup.
'use strict';

const SVG_NAMESPACE = 'http://www.w3.org/2000/svg';
const WIDTH = 480;
const HEIGHT = 240;
const MARGIN = { left: 44, right: 12, top: 30, bottom: 36 };
const PLOT_WIDTH = WIDTH - MARGIN.left - MARGIN.right;
const PLOT_HEIGHT = HEIGHT - MARGIN.top - MARGIN.bottom;
const REFRESH_MILLISECONDS = 30000;

function element(tag, attributes = {}, text = undefined, namespace = null) {
  const node = namespace ? document.createElementNS(namespace, tag) : document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    node.setAttribute(name, String(value));
  }
  if (text !== undefined) {
    node.textContent = String(text);
  }
  return node;
}

const html = (tag, attributes, text) => element(tag, attributes, text);
const svg = (tag, attributes, text) => element(tag, attributes, text, SVG_NAMESPACE);

function formatTime(milliseconds) {
  return new Date(milliseconds).toISOString().slice(0, 16).replace('T', ' ');
}

function formatNumber(value) {
  return Number.isInteger(value) ? String(value) : value.toFixed(1);
}

// The top of a scale: a step times a power of ten, at least the value.
function scaleTop(value, steps = [1, 2, 5, 10]) {
  if (!(value > 0)) {
    return 1;
  }
  const power = 10 ** Math.floor(Math.log10(value));
  return steps.map((step) => step * power).find((top) => top >= value);
}

function startChart(chart) {
  chart.replaceChildren();
  chart.dataset.marks = '0';
}

function nothingYet(chart, message) {
  chart.append(svg('text', { x: WIDTH / 2, y: HEIGHT / 2, 'text-anchor': 'middle', class: 'empty' }, message));
}

function drawScale(chart, top) {
  for (const fraction of [0, 0.5, 1]) {
    const y = MARGIN.top + PLOT_HEIGHT * (1 - fraction);
    chart.append(svg('line', { x1: MARGIN.left, x2: WIDTH - MARGIN.right, y1: y, y2: y, class: 'axis' }));
    chart.append(svg('text', { x: MARGIN.left - 6, y: y + 4, 'text-anchor': 'end' }, formatNumber(top * fraction)));
  }
}

function drawLegend(chart, series) {
  let x = MARGIN.left;
  for (const { name, key } of series) {
    chart.append(svg('rect', { x, y: 8, width: 10, height: 10, class: key }));
    chart.append(svg('text', { x: x + 14, y: 17 }, name));
    x += 30 + name.length * 7;
  }
}

// One group of bars for each label, one bar in it for each series ({name, key, values}).
function barChart(chart, labels, series, emptyMessage) {
  startChart(chart);
  const values = series.flatMap((s) => s.values);
  if (labels.length === 0 || !values.some((value) => value > 0)) {
    nothingYet(chart, emptyMessage);
    return;
  }
  // Counts: a scale whose middle mark is a whole number.
  const top = scaleTop(Math.max(2, ...values), [2, 4, 10]);
  drawScale(chart, top);
  drawLegend(chart, series);
  const group = PLOT_WIDTH / labels.length;
  const bar = Math.min(28, (group * 0.8) / series.length);
  const labelEvery = Math.ceil(labels.length / 10);
  let marks = 0;
  labels.forEach((label, i) => {
    const start = MARGIN.left + i * group + (group - bar * series.length) / 2;
    series.forEach(({ name, key, values: counts }, j) => {
      const value = counts[i];
      const height = (PLOT_HEIGHT * value) / top;
      const rect = svg('rect', {
        x: start + j * bar, y: MARGIN.top + PLOT_HEIGHT - height, width: Math.max(bar - 2, 1), height,
        class: key, 'data-value': value,
      });
      rect.append(svg('title', {}, `${label}: ${value} ${name.toLowerCase()}`));
      chart.append(rect);
      marks += value > 0 ? 1 : 0;
    });
    if (i % labelEvery === 0) {
      chart.append(svg('text', {
        x: MARGIN.left + (i + 0.5) * group, y: HEIGHT - MARGIN.bottom + 16, 'text-anchor': 'middle',
      }, label));
    }
  });
  chart.dataset.marks = String(marks);
}

// Points {x: time in milliseconds, y} joined by a line, the first and last time under it.
function lineChart(chart, points, emptyMessage) {
  startChart(chart);
  if (points.length === 0) {
    nothingYet(chart, emptyMessage);
    return;
  }
  const top = scaleTop(Math.max(...points.map((p) => p.y)));
  drawScale(chart, top);
  const first = points[0].x;
  const last = points[points.length - 1].x;
  const x = (time) => (last === first ? MARGIN.left + PLOT_WIDTH / 2 : MARGIN.left + (PLOT_WIDTH * (time - first)) / (last - first));
  const y = (value) => MARGIN.top + PLOT_HEIGHT * (1 - value / top);
  if (points.length > 1) {
    chart.append(svg('polyline', { class: 'line', points: points.map((p) => `${x(p.x)},${y(p.y)}`).join(' ') }));
  }
  for (const point of points) {
    const dot = svg('circle', { cx: x(point.x), cy: y(point.y), r: 3, class: 'point', 'data-value': point.y });
    dot.append(svg('title', {}, `${formatTime(point.x)}: ${formatNumber(point.y)} frames per second`));
    chart.append(dot);
  }
  chart.append(svg('text', { x: MARGIN.left, y: HEIGHT - MARGIN.bottom + 16 }, formatTime(first)));
  if (last !== first) {
    chart.append(svg('text', { x: WIDTH - MARGIN.right, y: HEIGHT - MARGIN.bottom + 16, 'text-anchor': 'end' }, formatTime(last)));
  }
  chart.dataset.marks = String(points.length);
}

function emptyRow(table, columns, message) {
  const cell = html('td', { colspan: columns, class: 'none' }, message);
  const row = html('tr');
  row.append(cell);
  table.append(row);
}

function withDetails(cell, heading, text) {
  const details = html('details');
  details.append(html('summary', {}, heading), html('pre', {}, text));
  cell.append(details);
}

function showSummary(summary) {
  for (const key of ['players', 'sessions', 'events', 'logs', 'crashes']) {
    document.getElementById(`summary-${key}`).textContent = String(summary[key]);
  }
  const dropped = document.getElementById('dropped');
  dropped.hidden = summary.dropped === 0;
  dropped.textContent = `${summary.dropped} older requests were dropped to keep the store within its size.`;
}

function showLogs(logs) {
  const body = document.querySelector('#logs tbody');
  body.replaceChildren();
  if (logs.length === 0) {
    emptyRow(body, 4, 'No remote-log entries yet.');
  }
  for (const entry of logs) {
    const title = html('td', { class: 'title' });
    title.append(html('div', {}, entry.title));
    const last = html('td', { class: 'when' });
    if (entry.last) {
      const { message, stack, time, build, platform } = entry.last;
      withDetails(title, 'Last message', `${message}\n${stack || '(no stack)'}`);
      last.textContent = `${formatTime(time)} · ${build ?? 'no build'} · ${platform ?? 'no platform'}`;
    }
    const row = html('tr');
    row.append(title, html('td', {}, entry.logtype ?? ''), html('td', { class: 'number' }, entry.count), last);
    body.append(row);
  }
}

function showCrashes(crashes) {
  const body = document.querySelector('#crashes tbody');
  body.replaceChildren();
  if (crashes.length === 0) {
    emptyRow(body, 6, 'No crash reports yet.');
  }
  for (const crash of crashes) {
    const type = html('td', { class: 'title' });
    type.append(html('div', {}, crash.what));
    withDetails(type, 'Stack', `${crash.scene ? `scene ${crash.scene}\n` : ''}${crash.stack || '(no stack)'}`);
    const recording = html('td');
    if (crash.recording) {
      const id = Number(crash.id);
      recording.append(html('a', { href: `/api/crashes/${id}/recording`, download: `crash-${id}.txt` }, 'download'));
    } else {
      recording.append(html('span', { class: 'none' }, 'none'));
    }
    const row = html('tr');
    row.append(html('td', { class: 'when' }, formatTime(crash.time)), type, html('td', { class: 'number' }, crash.level ?? ''),
      html('td', {}, crash.build ?? ''), html('td', {}, crash.platform ?? ''), recording);
    body.append(row);
  }
}

const filters = {
  build: document.getElementById('filter-build'),
  platform: document.getElementById('filter-platform'),
};

function filterQuery() {
  const query = new URLSearchParams();
  for (const [name, select] of Object.entries(filters)) {
    if (select.value) {
      query.set(name, select.value);
    }
  }
  const text = query.toString();
  return text ? `?${text}` : '';
}

function offer(select, values) {
  const known = new Set([...select.options].map((option) => option.value));
  for (const value of values) {
    if (!known.has(value)) {
      select.append(html('option', { value }, value));
    }
  }
}

async function read(path) {
  const response = await fetch(path, { cache: 'no-store', credentials: 'same-origin' });
  if (!response.ok) {
    throw new Error(`${path} answered ${response.status}`);
  }
  return response.json();
}

async function refresh() {
  const problem = document.getElementById('problem');
  try {
    const choices = await read('/api/filters');
    offer(filters.build, choices.builds);
    offer(filters.platform, choices.platforms);
    const query = filterQuery();
    const names = ['summary', 'days', 'session-lengths', 'levels', 'logs', 'crashes', 'fps'];
    const [summary, days, lengths, levels, logs, crashes, fps] =
      await Promise.all(names.map((name) => read(`/api/${name}${query}`)));
    showSummary(summary);
    barChart(document.getElementById('chart-days'), days.map((d) => d.day), [
      { name: 'Players', key: 'players', values: days.map((d) => d.players) },
      { name: 'Sessions', key: 'sessions', values: days.map((d) => d.sessions) },
    ], 'Nothing received yet');
    barChart(document.getElementById('chart-lengths'), lengths.map((b) => b.label), [
      { name: 'Sessions', key: 'sessions', values: lengths.map((b) => b.sessions) },
    ], 'No ended sessions yet');
    barChart(document.getElementById('chart-levels'), levels.map((l) => `Level ${l.level}`), [
      { name: 'Reached', key: 'reached', values: levels.map((l) => l.reached) },
      { name: 'Won', key: 'won', values: levels.map((l) => l.won) },
      { name: 'Crashed', key: 'crashed', values: levels.map((l) => l.crashed) },
    ], 'No level reached yet');
    lineChart(document.getElementById('chart-fps'), fps.map((p) => ({ x: p.time, y: p.fps })),
      'No frame-rate reports yet');
    showLogs(logs);
    showCrashes(crashes);
    problem.hidden = true;
    document.body.dataset.ready = 'true';
  } catch (error) {
    problem.textContent = `The collector did not answer: ${error.message}`;
    problem.hidden = false;
    document.body.dataset.ready = 'failed';
  }
}

for (const select of Object.values(filters)) {
  select.addEventListener('change', refresh);
}
// New arrivals show by themselves, unless a stack is open for reading.
setInterval(() => {
  if (!document.querySelector('details[open]')) {
    refresh();
  }
}, REFRESH_MILLISECONDS);
refresh();
