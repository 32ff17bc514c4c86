// Helpers for the bridge's end-to-end tests: the test host (the real socket
// server and tool service over real stores in a temporary home), driven by
// control lines, and official MCP clients that talk to it through the relay.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import path from 'node:path';
import readline from 'node:readline';

import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

import { relayPath } from './relay_support.mjs';

// The bridge's test host by default; a test of the application core passes
// its own host (app_state_test_host), which takes the same control lines.
export const hostPath = process.env.WRENFOLD_BRIDGE_HOST;

// Cleanups of one test, run newest first: clients before the host, the host
// before its home folder.
const cleanups = new WeakMap();
function onCleanup(t, fn) {
  let stack = cleanups.get(t);
  if (!stack) {
    stack = [];
    cleanups.set(t, stack);
    t.after(async () => {
      while (stack.length > 0) await stack.pop()();
    });
  }
  stack.push(fn);
}

// A home folder under /tmp, of `length` bytes when given (long homes make
// socket paths longer than a socket address holds).
export async function makeHome(t, length = 0) {
  const base = await mkdtemp('/tmp/wf-');
  onCleanup(t, () => rm(base, { recursive: true, force: true }));
  let home = base;
  while (home.length < length) {
    const left = length - home.length - 1;
    // Never leave a single byte, which no folder name fits.
    const piece = left > 100 ? (left - 100 === 1 ? 99 : 100) : left;
    home = path.join(home, 'h'.repeat(piece));
  }
  await mkdir(home, { recursive: true });
  return home;
}

export function sha256(text) {
  return createHash('sha256').update(text, 'utf8').digest('hex');
}

// Starts the host in `home` and resolves once its socket listens. The host
// stops when the test ends (or earlier through stop()).
export async function startHost(t, home, program = hostPath, args = []) {
  if (!program) throw new Error('WRENFOLD_BRIDGE_HOST must name the built bridge_test_host');
  const child = spawn(program, args, {
    env: { HOME: home, TZ: 'UTC', LC_ALL: 'C.UTF-8' },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const exited = new Promise((resolve) => child.on('exit', (status, signal) => resolve({ status, signal })));
  const waiting = [];
  const lines = readline.createInterface({ input: child.stdout });
  lines.on('line', (line) => {
    // Diagnostic lines of the stores share the output.
    if (!line.startsWith('{')) return;
    const next = waiting.shift();
    if (next) next(JSON.parse(line));
  });
  const nextAnswer = () => new Promise((resolve) => waiting.push(resolve));

  const ready = await Promise.race([
    nextAnswer(),
    exited.then(({ status }) => {
      throw new Error(`the test host ended at start with status ${status}`);
    }),
  ]);
  if (!ready.ready) throw new Error(`the test host did not start: ${JSON.stringify(ready)}`);

  const host = {
    exited,
    // One control line; resolves with its answer.
    async command(line) {
      const answer = nextAnswer();
      child.stdin.write(`${JSON.stringify(line)}\n`);
      const result = await answer;
      if (result.error) throw new Error(`${line.cmd}: ${result.error}`);
      return result;
    },
    // Writes a control line whose command ends the host.
    send(line) {
      child.stdin.write(`${JSON.stringify(line)}\n`);
    },
    async stop() {
      child.stdin.end();
      return exited;
    },
    // Ends the host as a crash would: no destructor, nothing flushed.
    async kill() {
      child.kill('SIGKILL');
      return exited;
    },
  };
  onCleanup(t, () => {
    if (child.exitCode === null && child.signalCode === null) return host.stop();
  });
  return host;
}

// A connection made in the host; resolves with its id and token file.
export function connect(host, name, spaces, write = false) {
  return host.command({ cmd: 'connect', name, spaces, write });
}

// The official client, speaking to a relay that reads `tokenFile`.
export function startClient(t, home, tokenFile) {
  return startClientWith(t, home, relayPath, ['--token-file', tokenFile]);
}

// The official client over the MCP server that `command` with `args` starts,
// as an assistant configured with them starts it.
export async function startClientWith(t, home, command, args) {
  const transport = new StdioClientTransport({ command, args, env: { HOME: home }, stderr: 'pipe' });
  const client = new Client({ name: 'wrenfold-bridge-e2e', version: '1.0.0' });
  await client.connect(transport);
  onCleanup(t, () => client.close());
  return client;
}

// A tool call's answer: whether it failed and its text parsed as JSON.
export async function call(client, name, args = {}) {
  const result = await client.callTool({ name, arguments: args });
  const [content] = result.content;
  return { isError: result.isError === true, text: content.text, body: JSON.parse(content.text) };
}

export function errorOf(answer) {
  return answer.isError ? answer.body.error : null;
}

export async function tokenOf(file) {
  return (await readFile(file, 'utf8')).trim();
}

// A notebook file with one entry per capture time (seconds since 1970, UTC),
// written before the host starts; entries are filed under their UTC day.
export function notebookFile(entries) {
  const days = {};
  for (const { id, text, unix } of entries) {
    const day = new Date(unix * 1000).toISOString().slice(0, 10);
    (days[day] ??= []).push({ id, text, timestamp: unix - 978307200, isHighlighted: false });
  }
  return JSON.stringify(days);
}
