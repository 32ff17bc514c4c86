// How long one read_file of a 4 KB note takes for an assistant: through the
// official MCP client, wrenfold-mcp, the socket and the tool service (in the
// bridge's test host over a real notebook file), and, in the same run, the
// same bytes read from disk through the reference filesystem MCP server and
// answered by a minimal server that does nothing else (the floor: what the
// client alone costs per call, which no server can go below). Calls to the
// three alternate, so that all see the same machine. Prints the median and
// the 90th percentile of each, the ratio of the reference to ours, and
// against the floor what a server would have to take to be three times as
// fast as the reference and what the floor allows at best, first on the
// machine as it is, then again with every core kept busy by a load generator
// the benchmark starts (one spinning process per core it may run on, at
// normal priority, each ending by itself after a bounded time and stopped by
// its pid; the load inherits the benchmark's cores, so a run pinned with
// taskset loads just those).
//
//   WRENFOLD_MCP=<wrenfold-mcp> WRENFOLD_BRIDGE_HOST=<bridge_test_host> \
//     taskset -c 2-7 node bench/bridge_read_bench.mjs [--iterations N] [--no-load]
//
// WF_BENCH_SMOKE=1 (as CTest sets it) runs a handful of reads only, under
// one load process.
import { spawn } from 'node:child_process';
import { mkdir, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';

import { connect, makeHome, notebookFile, startClient, startHost } from '../tests/e2e/bridge_support.mjs';
import { containerDir } from '../tests/e2e/relay_support.mjs';

const e2eDir = path.join(path.dirname(fileURLToPath(import.meta.url)), '../tests/e2e');
const { Client } = await import(path.join(e2eDir, 'node_modules/@modelcontextprotocol/sdk/dist/esm/client/index.js'));
const { StdioClientTransport } = await import(
  path.join(e2eDir, 'node_modules/@modelcontextprotocol/sdk/dist/esm/client/stdio.js')
);
const referenceServer = path.join(e2eDir, 'node_modules/@modelcontextprotocol/server-filesystem/dist/index.js');
const minimalServer = path.join(path.dirname(fileURLToPath(import.meta.url)), 'minimal_mcp_server.mjs');

const smoke = process.env.WF_BENCH_SMOKE === '1';
const iterationsFlag = process.argv.indexOf('--iterations');
const iterations = iterationsFlag > 0 ? Number(process.argv[iterationsFlag + 1]) : smoke ? 5 : 2000;
const warmup = smoke ? 2 : 200;
const withLoad = !process.argv.includes('--no-load');
const loadProcesses = smoke ? 1 : os.availableParallelism();
// A load process spins at most this long, whatever becomes of the benchmark.
const loadSecondsLimit = 300;

// Cleanups in the shape the test helpers expect, run newest first.
const hooks = [];
const context = { after: (fn) => hooks.push(fn) };

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  const rank = (sorted.length - 1) * fraction;
  const below = Math.floor(rank);
  const above = Math.min(below + 1, sorted.length - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (rank - below);
}

// Milliseconds of each of `iterations` calls of each reader, taken in turn,
// after `warmup` untimed rounds; every answer is checked so that a failing
// read is never timed as fast.
async function timeInTurn(readers) {
  for (let i = 0; i < warmup; i++) for (const read of readers) await read();
  const samples = readers.map(() => []);
  for (let i = 0; i < iterations; i++) {
    for (const [index, read] of readers.entries()) {
      const start = performance.now();
      await read();
      samples[index].push(performance.now() - start);
    }
  }
  return samples;
}

// `count` processes spinning at normal priority until stopped, or until the
// time limit ends them.
function startLoad(count) {
  const spin = `const end = Date.now() + ${loadSecondsLimit * 1000}; while (Date.now() < end) {}`;
  const children = Array.from({ length: count }, () =>
    spawn(process.execPath, ['-e', spin], { stdio: 'ignore' }),
  );
  const exits = children.map((child) => new Promise((resolve) => child.on('exit', resolve)));
  return async () => {
    for (const child of children) if (child.exitCode === null && child.signalCode === null) process.kill(child.pid);
    await Promise.all(exits);
  };
}

// 4096 bytes of text in lines, like a real note.
function noteText() {
  const line = 'The quick brown fox jumps over the lazy dog; notes/ideas & more.\n';
  return line.repeat(Math.ceil(4096 / line.length)).slice(0, 4096);
}

// The target is a third of the reference's time; a negative "left for a
// server" means that even a server costing nothing could not reach it with
// this client.
function report(title, [ours, theirs, floor]) {
  const figures = (samples) => [percentile(samples, 0.5), percentile(samples, 0.9)];
  const our = figures(ours);
  const their = figures(theirs);
  const least = figures(floor);
  const ms = (value) => `${value.toFixed(3)} ms`.padStart(11);
  const ratio = (value) => `${value.toFixed(2)}x`.padStart(11);
  const label = (text) => `  ${text}`.padEnd(52);
  const row = (text, format, value) => console.log(`${label(text)}${format(value(0))}${format(value(1))}`);
  console.log(`${title}, ${iterations} calls each:`);
  console.log(`${label('')}${'median'.padStart(11)}${'p90'.padStart(11)}`);
  row('wrenfold-mcp + bridge', ms, (i) => our[i]);
  row('@modelcontextprotocol/server-filesystem', ms, (i) => their[i]);
  row('floor (official client + minimal server)', ms, (i) => least[i]);
  row('ratio (reference / wrenfold)', ratio, (i) => their[i] / our[i]);
  row('three times the reference (reference / 3)', ms, (i) => their[i] / 3);
  row('left for a server at 3x (reference / 3 - floor)', ms, (i) => their[i] / 3 - least[i]);
  row('best ratio possible (reference / floor)', ratio, (i) => their[i] / least[i]);
}

try {
  const home = await makeHome(context);
  const noteName = '20250314T093000Z-3fa94c2e.md';
  await mkdir(containerDir(home), { recursive: true, mode: 0o700 });
  await writeFile(
    path.join(containerDir(home), 'notebook.json'),
    notebookFile([{ id: '3FA94C2E-1B2C-4D5E-8F90-A1B2C3D4E5F6', text: noteText(), unix: 1741944600 }]),
    { mode: 0o600 },
  );
  const host = await startHost(context, home);
  const connection = await connect(host, 'Benchmark', ['notebook']);
  const wrenfold = await startClient(context, home, connection.tokenFile);
  const readOurs = () => wrenfold.callTool({ name: 'read_file', arguments: { space: 'notebook', name: noteName } });
  const first = await readOurs();
  if (first.isError) throw new Error(`wrenfold read failed: ${first.content[0].text}`);
  const ourText = first.content[0].text;
  const content = JSON.parse(ourText).content;

  // The same bytes as a file for the reference server.
  const folder = path.join(home, 'files');
  await mkdir(folder);
  const file = path.join(folder, noteName);
  await writeFile(file, content);
  const reference = new Client({ name: 'wrenfold-bench', version: '1.0.0' });
  await reference.connect(
    new StdioClientTransport({ command: process.execPath, args: [referenceServer, folder], stderr: 'pipe' }),
  );
  hooks.push(() => reference.close());
  const minimal = new Client({ name: 'wrenfold-bench', version: '1.0.0' });
  await minimal.connect(
    new StdioClientTransport({ command: process.execPath, args: [minimalServer, content], stderr: 'pipe' }),
  );
  hooks.push(() => minimal.close());

  // Every answer is compared whole, at the same cost for each.
  const readers = [
    async () => {
      const answer = await readOurs();
      if (answer.isError || answer.content[0].text !== ourText) throw new Error('wrenfold read went wrong');
    },
    async () => {
      const answer = await reference.callTool({ name: 'read_text_file', arguments: { path: file } });
      if (answer.isError || answer.content[0].text !== content) throw new Error('reference read went wrong');
    },
    async () => {
      const answer = await minimal.callTool({ name: 'read_file', arguments: { space: 'notebook', name: noteName } });
      if (answer.isError || answer.content[0].text !== content) throw new Error('minimal server went wrong');
    },
  ];

  const note = `read_file of a ${Buffer.byteLength(content)}-byte note`;
  report(`${note}, the machine as it is`, await timeInTurn(readers));
  if (withLoad) {
    const stopLoad = startLoad(loadProcesses);
    hooks.push(stopLoad);
    report(`${note}, ${loadProcesses} spinning processes`, await timeInTurn(readers));
    await stopLoad();
    hooks.pop();
  }
} finally {
  while (hooks.length > 0) await hooks.pop()();
}
