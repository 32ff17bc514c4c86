// The bridge as the application wires it: the official MCP client, through
// the relay, reads the note the save shortcut just stored in AppState, and
// the note it adds shows in AppState's notebook; quitting removes the socket.
import assert from 'node:assert/strict';
import { access } from 'node:fs/promises';
import { test } from 'node:test';

import { call, makeHome, startClient, startHost } from './bridge_support.mjs';

const appHost = process.env.WRENFOLD_APP_STATE_HOST;
if (!appHost) throw new Error('WRENFOLD_APP_STATE_HOST must name the built app_state_test_host');

test("an assistant reads today's saved note and adds one that AppState then holds", async (t) => {
  const home = await makeHome(t);
  const host = await startHost(t, home, appHost);
  const { tokenFile } = await host.command({ cmd: 'connect', name: 'Claude' });
  const saved = await host.command({ cmd: 'save', text: 'Saved with the shortcut' });
  assert.equal(saved.feedback, 'saved');

  const client = await startClient(t, home, tokenFile);
  const listed = await call(client, 'list_files', { space: 'notebook' });
  assert.equal(listed.isError, false, listed.text);
  assert.equal(listed.body.files.length, 1);
  const [file] = listed.body.files;
  const read = await call(client, 'read_file', { space: 'notebook', name: file.name });
  assert.equal(read.isError, false, read.text);
  assert.match(read.body.content, /\n\nSaved with the shortcut$/);
  assert.match(read.body.content, /app: "?Editor"?/);

  const name = '20250314T093000Z-3fa94c2e.md';
  const created = await call(client, 'create_file', {
    space: 'notebook',
    name,
    content: 'Added by the assistant',
    request_id: 'app-core-e2e-0001',
  });
  assert.equal(created.isError, false, created.text);

  const notebook = await host.command({ cmd: 'notebook' });
  assert.deepEqual(notebook.texts.sort(), ['Added by the assistant', 'Saved with the shortcut']);
  assert.ok(notebook.sources.includes('Claude'));

  const again = await call(client, 'list_files', { space: 'notebook' });
  assert.deepEqual(
    again.body.files.map((f) => f.name).sort(),
    [file.name, name].sort(),
  );

  await client.close();
  const { status } = await host.stop();
  assert.equal(status, 0);
  await assert.rejects(access(`${home}/.local/share/group-containers/Q7ZT4MVX2R.com.wrenfold.app/mcp.sock`));
});
