// The whole road of an assistant's request: the official MCP client, the
// relay it starts, the socket server and the tool service over real stores
// (a notebook file in the app group's container, user defaults, token files,
// a prompt folder), with snippets and meetings set by the test.
import assert from 'node:assert/strict';
import { link, mkdir, writeFile } from 'node:fs/promises';
import net from 'node:net';
import path from 'node:path';
import { test } from 'node:test';

import {
  call,
  connect,
  errorOf,
  makeHome,
  notebookFile,
  sha256,
  startClient,
  startHost,
  tokenOf,
} from './bridge_support.mjs';
import { containerDir, noAnswer, socketPath } from './relay_support.mjs';

const everySpace = ['notebook', 'snippets', 'prompts', 'meetings'];
const noteName = '20250314T093000Z-3fa94c2e.md';

function createArgs(requestId, content = 'A note', name = noteName) {
  return { space: 'notebook', name, content, request_id: requestId };
}

async function writePrompt(home, relative, text) {
  const file = path.join(home, 'prompts', relative);
  await mkdir(path.dirname(file), { recursive: true });
  await writeFile(file, text);
  return file;
}

// A host with one connection to every space (adding notes allowed), the
// meetings switch on and a prompt folder; resolves with host and client.
async function everythingSetUp(t) {
  const home = await makeHome(t);
  await mkdir(path.join(home, 'prompts'), { recursive: true });
  const host = await startHost(t, home);
  const connection = await connect(host, 'Everything', everySpace, true);
  await host.command({ cmd: 'switches', meetings: true, attendees: false });
  await host.command({ cmd: 'promptFolders', paths: [path.join(home, 'prompts')] });
  const client = await startClient(t, home, connection.tokenFile);
  return { home, host, connection, client };
}

test('every space lists and reads its files through the relay', async (t) => {
  const { home, host, client } = await everythingSetUp(t);
  await host.command({
    cmd: 'snippets',
    items: [{ id: 'C0FFEE00-0000-4000-8000-000000000001', label: 'Sign-off', text: 'Best,\nAda' }],
  });
  const uid = 'standup@example.com';
  await host.command({
    cmd: 'meetings',
    items: [
      { uid, title: 'Standup', start: 1741944600.5, end: 1741945500, location: 'Room 4/B', attendees: ['Ada'], date: '2025-03-14' },
    ],
  });
  await host.command({ cmd: 'switches', meetings: true, attendees: true });
  const skill = '---\nname: Summarise\ndescription: Short.\n---\nSum it up.\n';
  await writePrompt(home, 'summarise/SKILL.md', skill);

  const created = await call(client, 'create_file', createArgs('road-note-000000001', 'A note/with a slash'));
  assert.equal(created.isError, false, created.text);

  assert.deepEqual((await call(client, 'list_spaces')).body, {
    spaces: [
      { access: 'read', operations: ['list', 'read'], space: 'meetings' },
      { access: 'write', operations: ['list', 'read', 'create'], space: 'notebook' },
      { access: 'read', operations: ['list', 'read'], space: 'prompts' },
      { access: 'read', operations: ['list', 'read'], space: 'snippets' },
    ],
  });

  const meetingName = `2025-03-14-${sha256(uid).slice(0, 8)}-0930.md`;
  const expected = {
    notebook: { name: noteName, title: 'A note/with a slash' },
    snippets: {
      name: 'c0ffee00.md',
      title: 'Sign-off',
      content: '---\nlabel: "Sign-off"\n---\n\nBest,\nAda',
    },
    prompts: { name: 'summarise.md', title: 'Summarise', content: skill },
    meetings: {
      name: meetingName,
      title: 'Standup',
      content:
        '---\ntitle: "Standup"\nstart_utc: 2025-03-14T09:30:00Z\nend_utc: 2025-03-14T09:45:00Z\n' +
        'location: "Room 4/B"\nattendees: ["Ada"]\n---\n',
    },
  };
  for (const space of everySpace) {
    const { name, title, content } = expected[space];
    const listed = await call(client, 'list_files', { space });
    assert.deepEqual(listed.body, { at_limit: false, files: [{ name, title }], space }, space);
    const read = await call(client, 'read_file', { space, name });
    assert.equal(read.isError, false, read.text);
    assert.equal(read.body.revision, sha256(read.body.content), space);
    if (content !== undefined) assert.equal(read.body.content, content, space);
  }

  // The new note reads back as the front matter and its text, with the
  // revision create_file reported and "/" written plainly.
  const note = await call(client, 'read_file', { space: 'notebook', name: noteName });
  assert.match(
    note.body.content,
    /^---\nid: 3fa94c2e-[0-9a-f-]{27}\ncaptured_utc: 2025-03-14T09:30:00Z\nsource_app: "Everything"\nsource_url: null\nhighlighted: false\ncomment: ""\n---\n\nA note\/with a slash$/,
  );
  assert.equal(note.body.revision, created.body.revision);
  assert.ok(note.text.includes('A note/with a slash'));
  assert.deepEqual((await host.command({ cmd: 'notebook' })).texts, ['A note/with a slash']);
});

test('a listing holds at most 200 files, the first in byte order', async (t) => {
  const home = await makeHome(t);
  const entries = [];
  for (let i = 0; i < 250; i++) {
    const hex = i.toString(16).padStart(8, '0');
    entries.push({ id: `${hex}-0000-4000-8000-000000000000`, text: `Note ${i}`, unix: 1741944600 + i * 61 });
  }
  // Stored out of order: the listing sorts.
  entries.reverse();
  await mkdir(containerDir(home), { recursive: true, mode: 0o700 });
  await writeFile(path.join(containerDir(home), 'notebook.json'), notebookFile(entries), { mode: 0o600 });
  const host = await startHost(t, home);
  const connection = await connect(host, 'Reader', ['notebook']);
  const client = await startClient(t, home, connection.tokenFile);

  const listed = await call(client, 'list_files', { space: 'notebook' });
  assert.equal(listed.body.at_limit, true);
  assert.equal(listed.body.files.length, 200);
  const names = listed.body.files.map((file) => file.name);
  assert.deepEqual(names, [...names].sort());
  assert.equal(names[0], '20250314T093000Z-00000000.md');
  assert.deepEqual(listed.body.files[1], { name: '20250314T093101Z-00000001.md', title: 'Note 1' });
  // A file past the cut is still there to read.
  const newest = `${new Date((1741944600 + 249 * 61) * 1000).toISOString().replace(/[-:]/g, '').slice(0, 15)}Z-000000f9.md`;
  assert.ok(!names.includes(newest));
  assert.equal((await call(client, 'read_file', { space: 'notebook', name: newest })).isError, false);
});

test('each error code reaches the assistant with its sentence', async (t) => {
  const { home, host, connection, client } = await everythingSetUp(t);
  const reader = await connect(host, 'Snippets only', ['snippets']);
  const readerClient = await startClient(t, home, reader.tokenFile);
  const hardLinked = await writePrompt(home, 'linked/SKILL.md', '---\nname: Linked\n---\n');
  await link(hardLinked, path.join(home, 'second-name'));
  await writePrompt(home, 'huge/SKILL.md', 'x'.repeat(262145));
  const badToken = path.join(home, 'bad.token');
  await writeFile(badToken, `${'0'.repeat(64)}\n`, { mode: 0o600 });
  const stranger = await startClient(t, home, badToken);
  assert.notEqual(await tokenOf(connection.tokenFile), '0'.repeat(64));

  const cases = [
    ['unauthorized', stranger, 'list_spaces', {},
      "This connection's token isn't valid; it may have been revoked. Add a connection in Wrenfold Settings > Connections."],
    ['forbidden', readerClient, 'list_files', { space: 'notebook' }, 'This connection has no access to that space.'],
    ['invalid_input', client, 'list_files', { space: 'notebook', cursor: 'next' },
      'Unexpected argument; this tool takes space.'],
    ['unsafe_path', client, 'read_file', { space: 'prompts', name: 'linked.md' },
      "This file is a hard link or not a regular file, so Wrenfold won't read it."],
    ['not_found', client, 'read_file', { space: 'snippets', name: 'missing.md' }, 'There is no such file in this space.'],
    ['invalid_file', client, 'read_file', { space: 'prompts', name: 'huge.md' },
      "This file can't be read: it is over 262144 bytes, not UTF-8 text, or not available."],
  ];
  for (const [code, who, tool, args, message] of cases) {
    assert.deepEqual(errorOf(await call(who, tool, args)), { code, message }, code);
  }
  // Nothing of a file that reading refuses shows in the listing either.
  const prompts = await call(client, 'list_files', { space: 'prompts' });
  assert.deepEqual(prompts.body.files, [{ name: 'huge.md' }, { name: 'linked.md' }]);

  // The codes of adding a note.
  assert.equal((await call(client, 'create_file', createArgs('first-request-0001'))).isError, false);
  assert.deepEqual(errorOf(await call(client, 'create_file', createArgs('second-request-001'))), {
    code: 'already_exists',
    message: 'A file with this name already exists; Wrenfold never overwrites.',
  });
  assert.deepEqual(errorOf(await call(client, 'create_file', createArgs('first-request-0001', 'Other text'))), {
    code: 'request_conflict',
    message: 'This request_id was already used with other arguments.',
  });

  // A note whose save fails is not added, and the same call succeeds later.
  const laterName = '20250315T080000Z-0a0b0c0d.md';
  await host.command({ cmd: 'failSaves', on: true });
  assert.deepEqual(errorOf(await call(client, 'create_file', createArgs('save-fails-000001', 'Later', laterName))), {
    code: 'storage_error',
    message: "Wrenfold couldn't add the file.",
  });
  assert.deepEqual((await host.command({ cmd: 'notebook' })).names, [noteName]);
  await host.command({ cmd: 'failSaves', on: false });
  assert.equal((await call(client, 'create_file', createArgs('save-fails-000001', 'Later', laterName))).isError, false);
  assert.deepEqual((await host.command({ cmd: 'notebook' })).names, [noteName, laterName]);

  const activity = (await host.command({ cmd: 'activity' })).entries.map((e) => [e.result, e.connection ?? null]);
  assert.deepEqual(activity.reverse(), [
    ['unauthorized', null],
    ['forbidden', 'Snippets only'],
    ['invalid_input', 'Everything'],
    ['unsafe_path', 'Everything'],
    ['not_found', 'Everything'],
    ['invalid_file', 'Everything'],
    ['ok', 'Everything'],
    ['ok', 'Everything'],
    ['already_exists', 'Everything'],
    ['request_conflict', 'Everything'],
    ['storage_error', 'Everything'],
    ['ok', 'Everything'],
  ]);
});

test('create_file adds once per request_id, also when the application is killed around the answer', async (t) => {
  const { home, host, client } = await everythingSetUp(t);
  const uncertain = {
    code: 'uncertain_write',
    message:
      "An earlier request with this request_id didn't finish, so Wrenfold can't tell whether it added the file. List the space to check.",
  };

  const first = await call(client, 'create_file', createArgs('once-only-request-1'));
  const again = await call(client, 'create_file', { request_id: 'once-only-request-1', content: 'A note', name: noteName, space: 'notebook' });
  assert.equal(first.isError, false);
  assert.deepEqual(again, first);
  assert.deepEqual((await host.command({ cmd: 'notebook' })).names, [noteName]);
  assert.equal(errorOf(await call(client, 'create_file', createArgs('once-only-request-1', 'Changed'))).code, 'request_conflict');

  // Killed at once after each of these points, and started again; the same
  // relay, still running, repeats the call.
  const points = [
    {
      name: 'the answer arrived',
      args: createArgs('killed-after-answer-1', 'Answered', '20250316T101500Z-0badf00d.md'),
      crash: null,
      retried: 'the first answer',
      listed: true,
    },
    {
      name: 'the receipt was saved, the note not yet added',
      args: createArgs('killed-before-note-1', 'Lost?', '20250317T101500Z-0badf00e.md'),
      crash: { cmd: 'crashDuringAdd', after: false },
      retried: uncertain,
      listed: false,
    },
    {
      name: 'the note was added, the answer not yet sent',
      args: createArgs('killed-after-note-1', 'Kept?', '20250318T101500Z-0badf00f.md'),
      crash: { cmd: 'crashDuringAdd', after: true },
      retried: uncertain,
      listed: true,
    },
  ];
  let running = host;
  const listedNames = [noteName];
  for (const point of points) {
    let answer = null;
    if (point.crash) {
      await running.command(point.crash);
      assert.deepEqual(errorOf(await call(client, 'create_file', point.args)), { code: 'storage_error', message: noAnswer }, point.name);
      assert.equal((await running.exited).status, 3, point.name);
    } else {
      answer = await call(client, 'create_file', point.args);
      assert.equal(answer.isError, false, point.name);
      await running.kill();
    }
    running = await startHost(t, home);
    const retried = await call(client, 'create_file', point.args);
    if (answer) assert.deepEqual(retried, answer, point.name);
    else assert.deepEqual(errorOf(retried), point.retried, point.name);
    if (point.listed) listedNames.push(point.args.name);
    const listed = await call(client, 'list_files', { space: 'notebook' });
    assert.deepEqual(listed.body.files.map((f) => f.name), listedNames.slice().sort(), point.name);
  }
  // The first call is still replayed after all of it.
  assert.deepEqual(await call(client, 'create_file', createArgs('once-only-request-1')), first);
});

test('a connection added just before a kill is there after the restart', async (t) => {
  const home = await makeHome(t);
  const host = await startHost(t, home);
  const connection = await connect(host, 'Added last', ['notebook']);
  await host.kill();
  await startHost(t, home);
  const client = await startClient(t, home, connection.tokenFile);
  assert.equal((await call(client, 'list_spaces')).isError, false);
});

test('a home folder of 200 bytes works end to end', async (t) => {
  const home = await makeHome(t, 200);
  assert.equal(home.length, 200);
  assert.ok(socketPath(home).length > 103);
  const host = await startHost(t, home);
  const connection = await connect(host, 'Long home', ['notebook'], true);
  const client = await startClient(t, home, connection.tokenFile);
  assert.equal((await call(client, 'create_file', createArgs('long-home-request-1'))).isError, false);
  assert.deepEqual((await call(client, 'list_files', { space: 'notebook' })).body.files.map((f) => f.name), [noteName]);
});

// Opened on the application's socket and left hanging: silent, or sending a
// little and never finishing its request.
async function hangingClient(t, home, bytes) {
  const socket = net.createConnection(socketPath(home));
  socket.on('error', () => {});
  await new Promise((resolve, reject) => {
    socket.once('connect', resolve);
    socket.once('error', reject);
  });
  if (bytes) socket.write(bytes);
  t.after(() => socket.destroy());
  return socket;
}

test('silent and slow clients on the socket do not hold up a call', async (t) => {
  const { home, client } = await everythingSetUp(t);
  for (let i = 0; i < 4; i++) await hangingClient(t, home, null);
  await hangingClient(t, home, '{"token":"');
  const answer = await call(client, 'list_spaces');
  assert.equal(answer.isError, false, answer.text);
});

test('a revoked connection is refused at the next call of its running relay', async (t) => {
  const { host, connection, client } = await everythingSetUp(t);
  assert.equal((await call(client, 'list_spaces')).isError, false);
  await host.command({ cmd: 'revoke', id: connection.id });
  assert.equal(errorOf(await call(client, 'list_spaces')).code, 'unauthorized');
  assert.equal(errorOf(await call(client, 'read_file', { space: 'notebook', name: noteName })).code, 'unauthorized');
});

test('the meetings switch offers the space and the attendees switch shows names', async (t) => {
  const { host, client } = await everythingSetUp(t);
  await host.command({
    cmd: 'meetings',
    items: [{ uid: 'u1', title: 'Review', start: 1741944600, end: 1741948200, location: '', attendees: ['Ada', 'Grace'], date: '2025-03-14' }],
  });
  const name = `2025-03-14-${sha256('u1').slice(0, 8)}-0930.md`;
  const spaceNames = async () => (await call(client, 'list_spaces')).body.spaces.map((s) => s.space);

  await host.command({ cmd: 'switches', meetings: false, attendees: true });
  assert.deepEqual(await spaceNames(), ['notebook', 'prompts', 'snippets']);
  assert.deepEqual(errorOf(await call(client, 'list_files', { space: 'meetings' })), {
    code: 'forbidden',
    message: 'This connection has no access to that space.',
  });

  await host.command({ cmd: 'switches', meetings: true, attendees: false });
  assert.deepEqual(await spaceNames(), everySpace.slice().sort());
  const without = await call(client, 'read_file', { space: 'meetings', name });
  assert.equal(without.body.content.includes('attendees'), false);
  assert.equal(without.body.content.split('\n').length - 1, 6);

  await host.command({ cmd: 'switches', meetings: true, attendees: true });
  const withNames = await call(client, 'read_file', { space: 'meetings', name });
  assert.ok(withNames.body.content.includes('\nattendees: ["Ada", "Grace"]\n'));
  assert.notEqual(withNames.body.revision, without.body.revision);
});

test('a read-only connection is refused every way of adding a note', async (t) => {
  const home = await makeHome(t);
  const host = await startHost(t, home);
  const reader = await connect(host, 'Reader', everySpace, false);
  await host.command({ cmd: 'switches', meetings: true, attendees: false });
  const client = await startClient(t, home, reader.tokenFile);

  const readOnly = 'This connection can only read the notebook space.';
  const attempts = [
    [createArgs('read-only-attempt-1'), 'forbidden', readOnly],
    [{ space: 'notebook', name: noteName, content: 'x' }, 'forbidden', readOnly],
    [{ space: 'notebook', name: 'x.md' }, 'forbidden', readOnly],
    [{ space: 'notebook', name: noteName, content: 'x', request_id: 'x', overwrite: true }, 'forbidden', readOnly],
    [{ ...createArgs('read-only-attempt-2'), space: 'snippets' }, 'forbidden', 'The snippets space only supports list and read.'],
    [{ ...createArgs('read-only-attempt-3'), space: 'prompts' }, 'forbidden', 'The prompts space only supports list and read.'],
    [{ ...createArgs('read-only-attempt-4'), space: 'meetings' }, 'forbidden', 'The meetings space only supports list and read.'],
    [{ ...createArgs('read-only-attempt-5'), space: 'Notebook' }, 'forbidden', 'This connection has no access to that space.'],
    [{ ...createArgs('read-only-attempt-6'), space: 7 }, 'invalid_input', 'space must be a string: a space from list_spaces.'],
  ];
  for (const [args, code, message] of attempts) {
    assert.deepEqual(errorOf(await call(client, 'create_file', args)), { code, message }, JSON.stringify(args));
  }
  assert.deepEqual(errorOf(await call(client, 'update_file', { space: 'notebook', name: noteName, content: 'x' })), {
    code: 'forbidden',
    message: "Wrenfold doesn't offer update_file: files are never changed.",
  });
  assert.deepEqual((await host.command({ cmd: 'notebook' })).names, []);
  assert.deepEqual((await call(client, 'list_files', { space: 'notebook' })).body.files, []);
});

test('eight relays at once are all answered and the log keeps the last 200 lines', async (t) => {
  const home = await makeHome(t);
  const host = await startHost(t, home);
  await host.command({
    cmd: 'snippets',
    items: [{ id: 'C0FFEE00-0000-4000-8000-000000000001', label: 'Sig', text: 'Best' }],
  });
  const clients = [];
  for (let c = 0; c < 8; c++) {
    const connection = await connect(host, `relay-${c}`, ['notebook', 'snippets'], true);
    clients.push(await startClient(t, home, connection.tokenFile));
  }
  const callsEach = 30;
  const answers = await Promise.all(
    clients.map(async (client, c) => {
      const results = [];
      for (let i = 0; i < callsEach; i++) {
        const second = String(i).padStart(2, '0');
        const step = i % 3;
        const answer =
          step === 0
            ? await call(client, 'list_files', { space: 'notebook' })
            : step === 1
              ? await call(client, 'read_file', { space: 'snippets', name: 'c0ffee00.md' })
              : await call(client, 'create_file', createArgs(`relay-${c}-call-${second}-x`, `From ${c}`, `2026011${c}T0000${second}Z-0000000${c}.md`));
        results.push(answer);
      }
      return results;
    }),
  );
  for (const results of answers) {
    assert.equal(results.length, callsEach);
    for (const answer of results) assert.equal(answer.isError, false, answer.text);
  }
  assert.equal((await host.command({ cmd: 'notebook' })).names.length, 8 * (callsEach / 3));
  const entries = (await host.command({ cmd: 'activity' })).entries;
  assert.equal(entries.length, 200);
  assert.ok(entries.every((e) => e.result === 'ok'));
  // Each relay's lines are the tail of its own calls.
  for (let c = 0; c < 8; c++) {
    const tools = entries.filter((e) => e.connection === `relay-${c}`).map((e) => e.tool).reverse();
    const planned = Array.from({ length: callsEach }, (_, i) => ['list_files', 'read_file', 'create_file'][i % 3]);
    assert.deepEqual(tools, planned.slice(callsEach - tools.length), `relay-${c}`);
  }
});
