// The installed application as a desktop starts it: installed into a
// temporary prefix, registered as the handler of "wrenfold:" addresses in a
// temporary XDG home, started twice (the second launch hands its address to
// the first and ends), and quit by SIGTERM and SIGINT. Runs on Qt's
// offscreen platform; waits on what the programs print and leave on disk.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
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

// A running instance with everything it printed so far.
function start(env) {
  const child = spawn('wrenfold', [], { env, stdio: ['ignore', 'pipe', 'pipe'] });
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

async function ready(app, env) {
  const socket = path.join(env.XDG_RUNTIME_DIR, 'com.wrenfold.app.sock');
  await waitFor(() => existsSync(socket) || app.exit, 'the launch channel');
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
  const opened = spawnSync('xdg-open', ['wrenfold://notebook'], { env, encoding: 'utf8', timeout: 60000 });
  assert.equal(opened.status, 0, opened.stderr);
  await waitFor(() => first.stdout.includes('[Wrenfold] The "notebook" window is not available yet'), 'the route');

  // The settings address opens the settings window (the later requests'
  // answers show it was handled, in order, without a word).
  const direct = spawnSync('wrenfold', ['WRENFOLD://Settings'], { env, encoding: 'utf8', timeout: 60000 });
  assert.equal(direct.status, 0, direct.stderr);

  // Without a tray, a plain second launch opens the menu window. Requests
  // are handled in order, so once the next one has been answered the menu
  // request has been too, and it found its window.
  const plain = spawnSync('wrenfold', [], { env, encoding: 'utf8', timeout: 60000 });
  assert.equal(plain.status, 0, plain.stderr);
  const notebookRoutes = () => first.stdout.split('[Wrenfold] The "notebook" window is not available yet').length - 1;
  const routesBefore = notebookRoutes();
  const after = spawnSync('wrenfold', ['wrenfold://notebook'], { env, encoding: 'utf8', timeout: 60000 });
  assert.equal(after.status, 0, after.stderr);
  await waitFor(() => notebookRoutes() > routesBefore, 'the request after the menu');
  assert.ok(!first.stdout.includes('[Wrenfold] The "menu" window is not available yet'), first.stdout);
  assert.ok(!first.stdout.includes('[Wrenfold] The "settings" window is not available yet'), first.stdout);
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
  await ready(next, env);
  const handed = spawnSync('wrenfold', ['wrenfold://notebook'], { env, encoding: 'utf8', timeout: 60000 });
  assert.equal(handed.status, 0, handed.stderr);
  await waitFor(() => next.stdout.includes('The "notebook" window is not available yet'), 'the route');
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
