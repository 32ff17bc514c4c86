// A connection made the way a user makes one: in the settings window's
// Connections section (the application core with its settings window,
// drawn offscreen in the test host). Both set-up texts, as copied, start a
// relay that the official client lists the spaces through; revoking the
// connection in the section refuses that relay's next call.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { access, chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { promisify } from 'node:util';

import { call, errorOf, makeHome, startClientWith, startHost, tokenOf } from './bridge_support.mjs';
import { relayPath } from './relay_support.mjs';

const appHost = process.env.WRENFOLD_APP_STATE_HOST;
if (!appHost) throw new Error('WRENFOLD_APP_STATE_HOST must name the built app_state_test_host');

const revokedMessage =
  "This connection's token isn't valid; it may have been revoked. Add a connection in Wrenfold Settings > Connections.";

// Claude Code stands here as a program that records the server it was
// asked to add, so the copied command runs through a real shell.
async function recordingClaude(folder) {
  await mkdir(folder, { recursive: true });
  const program = path.join(folder, 'claude');
  await writeFile(
    program,
    "#!/usr/bin/env node\nrequire('fs').writeFileSync(process.env.HOME + '/claude-mcp-add.json', " +
      'JSON.stringify(process.argv.slice(2)));\n',
  );
  await chmod(program, 0o755);
  return folder;
}

test('a connection added in Settings works from both set-up texts until it is revoked there', async (t) => {
  // A quote and a space in the home folder: the copied command must still
  // hand the shell each path as one word.
  const home = path.join(await makeHome(t), "it's home");
  await mkdir(home);
  const host = await startHost(t, home, appHost, [relayPath]);

  const added = await host.command({ cmd: 'addInSettings', name: 'Claude', spaces: ['notebook', 'snippets'], addsNotes: true });

  // The desktop entry names the relay and the new token file, never the token.
  const desktop = JSON.parse(added.desktopConfig).mcpServers.wrenfold;
  assert.equal(desktop.command, relayPath);
  assert.equal(desktop.args.length, 2);
  assert.equal(desktop.args[0], '--token-file');
  const tokenFile = desktop.args[1];
  assert.ok(tokenFile.startsWith(`${home}/`), tokenFile);
  const token = await tokenOf(tokenFile);
  assert.match(token, /^[0-9a-f]{64}$/);
  for (const text of [added.desktopConfig, added.terminalCommand, ...added.shownTexts])
    assert.ok(!text.includes(token), 'the token is never shown or copied');

  // The terminal command, run as copied with HOME set to the test's folder.
  const bin = await recordingClaude(path.join(home, 'bin'));
  await promisify(execFile)('/bin/sh', ['-c', added.terminalCommand], {
    env: { HOME: home, PATH: `${bin}:${process.env.PATH}` },
  });
  const recorded = JSON.parse(await readFile(path.join(home, 'claude-mcp-add.json'), 'utf8'));
  assert.deepEqual(recorded.slice(0, 6), ['mcp', 'add', '--scope', 'user', 'wrenfold', '--']);
  assert.deepEqual(recorded.slice(6), [relayPath, '--token-file', tokenFile]);

  const expectedSpaces = {
    spaces: [
      { access: 'write', operations: ['list', 'read', 'create'], space: 'notebook' },
      { access: 'read', operations: ['list', 'read'], space: 'snippets' },
    ],
  };
  const fromTerminal = await startClientWith(t, home, recorded[6], recorded.slice(7));
  const fromDesktop = await startClientWith(t, home, desktop.command, desktop.args);
  for (const client of [fromTerminal, fromDesktop]) {
    const listed = await call(client, 'list_spaces');
    assert.equal(listed.isError, false, listed.text);
    assert.deepEqual(listed.body, expectedSpaces);
  }

  const revoked = await host.command({ cmd: 'revokeInSettings', name: 'Claude' });
  assert.equal(revoked.connections, 0);
  await assert.rejects(access(tokenFile), 'revoking deletes the token file');
  // The relays keep running; their next call is refused.
  for (const client of [fromTerminal, fromDesktop]) {
    assert.deepEqual(errorOf(await call(client, 'list_spaces')), { code: 'unauthorized', message: revokedMessage });
  }
});
