// The installed application as a desktop starts it: installed into a
// temporary prefix, registered as the handler of "wrenfold:" addresses in a
// temporary XDG home, started twice (the second launch hands its address to
// the first and ends), and quit by SIGTERM and SIGINT. Runs on Qt's
// offscreen platform; waits on what the programs print and leave on disk.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import path from 'node:path';

const buildDir = process.env.WRENFOLD_BUILD_DIR;
const cmake = process.env.CMAKE_COMMAND || 'cmake';

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function waitFor(condition, what, limitMs = 60000) {
  const deadline = Date.now() + limitMs;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(20);
  }
}

// A short root: the socket path must stay short.
function makeRoot() {
  const root = mkdtempSync('/tmp/wf-e2e-');
  for (const dir of ['h', 'd', 'c', 'r']) mkdirSync(path.join(root, dir));
  chmodSync(path.join(root, 'r'), 0o700);
  return root;
}

function install(root) {
  const prefix = path.join(root, 'p');
  const result = spawnSync(cmake, ['--install', buildDir, '--prefix', prefix], { encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return prefix;
}

function environment(root, prefix, extra = {}) {
  const env = {
    PATH: `${path.join(prefix, 'bin')}:${process.env.PATH}`,
    HOME: path.join(root, 'h'),
    XDG_DATA_HOME: path.join(root, 'd'),
    XDG_CONFIG_HOME: path.join(root, 'c'),
    XDG_DATA_DIRS: path.join(prefix, 'share'),
    XDG_RUNTIME_DIR: path.join(root, 'r'),
    QT_QPA_PLATFORM: 'offscreen',
    // xdg-open only looks for handlers when it believes in a display.
    WAYLAND_DISPLAY: 'wrenfold-test-none',
    LC_ALL: 'C.UTF-8',
    ...extra,
  };
  for (const [key, value] of Object.entries(env)) if (value === undefined) delete env[key];
  return env;
}

// Every instance a test started: one a failed test left running would keep
// the test runner waiting for it, hiding the failure behind a time-out.
const started = new Set();
after(() => {
  for (const child of started) if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
});

// A running instance with everything it printed so far.
function start(env) {
  const child = spawn('wrenfold', [], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  started.add(child);
  const app = { child, stdout: '', stderr: '', exit: null };
  child.stdout.on('data', (chunk) => (app.stdout += chunk));
  child.stderr.on('data', (chunk) => (app.stderr += chunk));
  app.exited = new Promise((resolve) =>
    child.on('exit', (code, signal) => {
      app.exit = { code, signal };
      resolve(app.exit);
    }),
  );
  return app;
}

// Which file is at `file` (its inode and change time: an inode freed by an
// unlink may be given to the next file at once), or null while there is none.
function identity(file) {
  try {
    const stat = statSync(file, { bigint: true });
    return `${stat.ino}:${stat.ctimeNs}`;
  } catch {
    return null;
  }
}

// Waits until `app` listens on its launch channel. A socket a dead instance
// left behind (`stale`, its identity) does not count: the new instance
// replaces it once it holds the lock.
async function ready(app, env, stale = null) {
  const socket = path.join(env.XDG_RUNTIME_DIR, 'com.wrenfold.app.sock');
  await waitFor(() => {
    const current = identity(socket);
    return (current !== null && current !== stale) || app.exit;
  }, 'the launch channel');
  assert.equal(app.exit, null, app.stderr);
  return socket;
}

test('installs, registers as the wrenfold: handler, hands later launches to the first and quits on signals', async (t) => {
  const root = makeRoot();
  t.after(() => rmSync(root, { recursive: true, force: true }));
  const prefix = install(root);
  for (const file of ['bin/wrenfold', 'bin/wrenfold-mcp', 'share/applications/wrenfold.desktop',
                      'share/icons/hicolor/scalable/apps/wrenfold.svg'])
    assert.ok(existsSync(path.join(prefix, file)), file);
  const validated = spawnSync('desktop-file-validate', [path.join(prefix, 'share/applications/wrenfold.desktop')],
                              { encoding: 'utf8' });
  assert.equal(validated.status, 0, validated.stdout + validated.stderr);

  const env = environment(root, prefix);
  assert.equal(spawnSync('xdg-mime', ['default', 'wrenfold.desktop', 'x-scheme-handler/wrenfold'], { env }).status, 0);
  const query = spawnSync('xdg-mime', ['query', 'default', 'x-scheme-handler/wrenfold'], { env, encoding: 'utf8' });
  assert.equal(query.stdout.trim(), 'wrenfold.desktop');

  const first = start(env);
  const socket = await ready(first, env);

  // The desktop opens an address: a second wrenfold starts, hands it over, ends.
  // Requests are handled in order, so once the settings address has been
  // answered the notebook's has been too, and it found its window.
  const opened = spawnSync('xdg-open', ['wrenfold://notebook'], { env, encoding: 'utf8', timeout: 60000 });
  assert.equal(opened.status, 0, opened.stderr);

  const direct = spawnSync('wrenfold', ['WRENFOLD://Settings'], { env, encoding: 'utf8', timeout: 60000 });
  assert.equal(direct.status, 0, direct.stderr);
  await waitFor(() => first.stdout.includes('[Wrenfold] The "settings" window is open'), 'settings');
  assert.ok(first.stdout.includes('[Wrenfold] The "notebook" window is open'), first.stdout);

  // Without a tray, a plain second launch opens the menu window.
  const plain = spawnSync('wrenfold', [], { env, encoding: 'utf8', timeout: 60000 });
  assert.equal(plain.status, 0, plain.stderr);
  await waitFor(() => first.stdout.includes('[Wrenfold] The "menu" window is open'), 'the menu');
  assert.ok(first.stdout.includes('[Wrenfold] No system tray is available'), first.stdout);

  first.child.kill('SIGTERM');
  assert.deepEqual(await first.exited, { code: 0, signal: null });
  assert.ok(!existsSync(socket), 'the launch channel is removed');

  // SIGINT quits the same way.
  const again = start(env);
  await ready(again, env);
  again.child.kill('SIGINT');
  assert.deepEqual(await again.exited, { code: 0, signal: null });
  assert.ok(!existsSync(socket));
});

test('an instance that died leaves nothing that blocks the next one', async (t) => {
  const root = makeRoot();
  t.after(() => rmSync(root, { recursive: true, force: true }));
  const prefix = install(root);
  const env = environment(root, prefix);

  const crashed = start(env);
  const socket = await ready(crashed, env);
  crashed.child.kill('SIGKILL');
  await crashed.exited;
  assert.ok(existsSync(socket), 'a dead instance leaves its socket behind');

  const next = start(env);
  await ready(next, env, identity(socket));
  const handed = spawnSync('wrenfold', ['wrenfold://settings'], { env, encoding: 'utf8', timeout: 60000 });
  assert.equal(handed.status, 0, handed.stderr);
  await waitFor(() => next.stdout.includes('[Wrenfold] The "settings" window is open'), 'the route');
  next.child.kill('SIGTERM');
  assert.deepEqual(await next.exited, { code: 0, signal: null });
});

test('without a display it runs offscreen and says so', async (t) => {
  const root = makeRoot();
  t.after(() => rmSync(root, { recursive: true, force: true }));
  const prefix = install(root);
  const env = environment(root, prefix, { QT_QPA_PLATFORM: undefined, WAYLAND_DISPLAY: undefined, DISPLAY: undefined });
  const app = start(env);
  await ready(app, env);
  await waitFor(() => app.stderr.includes("running on Qt's offscreen platform"), 'the offscreen notice');
  app.child.kill('SIGTERM');
  assert.deepEqual(await app.exited, { code: 0, signal: null });
});
