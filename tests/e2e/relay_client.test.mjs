// The relay driven by the official MCP TypeScript client, as an assistant
// would drive it, with a stand-in for the application's socket listener.
import assert from 'node:assert/strict';
import { mkdir, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

import {
  appResponse,
  containerDir,
  errorBody,
  makeHome,
  noAnswer,
  notRunning,
  projectVersion,
  relayPath,
  startStandIn,
  writeToken,
} from './relay_support.mjs';
import { expectedInstructions, expectedTools } from './relay_tools.mjs';

const token = 'ab'.repeat(32);

// A connected client for a relay whose only environment is HOME.
async function connect(t, home, tokenFile) {
  const transport = new StdioClientTransport({
    command: relayPath,
    args: ['--token-file', tokenFile],
    env: { HOME: home },
    stderr: 'pipe',
  });
  const client = new Client({ name: 'wrenfold-e2e', version: '1.0.0' });
  await client.connect(transport);
  t.after(() => client.close());
  return client;
}

function textResult(text, isError) {
  return { content: [{ type: 'text', text }], isError };
}

test('initialize tells who the relay is and what it offers', async (t) => {
  const home = await makeHome(t);
  const client = await connect(t, home, await writeToken(home, token));
  assert.deepEqual(client.getServerVersion(), { name: 'wrenfold', title: 'Wrenfold', version: projectVersion });
  assert.deepEqual(client.getServerCapabilities(), { tools: { listChanged: false } });
  assert.equal(client.getInstructions(), expectedInstructions);
  await client.ping();
});

test('tools/list gives the four tools, the same every time', async (t) => {
  const home = await makeHome(t);
  const client = await connect(t, home, await writeToken(home, token));
  const first = await client.listTools();
  assert.deepEqual(first, { tools: expectedTools });
  assert.deepEqual(await client.listTools(), first);
});

test('a call is forwarded with its token and mapped arguments, and the answer comes back as it was', async (t) => {
  const home = await makeHome(t);
  const app = await startStandIn(t, home, () => appResponse(false, '{"name":"a.md","text":"x/y"}'));
  const client = await connect(t, home, await writeToken(home, `  ${token}\n`));

  const result = await client.callTool({
    name: 'read_file',
    arguments: { space: 'notebook', name: 'a.md', count: 5, flag: true, nothing: null, list: ['x'], object: { k: 1 } },
  });
  assert.deepEqual(result, textResult('{"name":"a.md","text":"x/y"}', false));
  assert.deepEqual(await client.callTool({ name: 'list_spaces' }), textResult('{"name":"a.md","text":"x/y"}', false));
  assert.deepEqual(app.requests, [
    {
      token,
      tool: 'read_file',
      arguments: { space: 'notebook', name: 'a.md', count: null, flag: null, nothing: null, list: null, object: null },
    },
    { token, tool: 'list_spaces', arguments: {} },
  ]);
});

test("the application's own refusals and unknown tools pass through unchanged", async (t) => {
  const home = await makeHome(t);
  const refusal = JSON.stringify({ error: { code: 'unauthorized', message: 'This connection was revoked.' } });
  const app = await startStandIn(t, home, () => appResponse(true, refusal));
  const client = await connect(t, home, await writeToken(home, token));
  assert.deepEqual(await client.callTool({ name: 'delete_everything', arguments: {} }), textResult(refusal, true));
  assert.deepEqual(app.requests, [{ token, tool: 'delete_everything', arguments: {} }]);
});

test('the token file is read afresh for every call', async (t) => {
  const home = await makeHome(t);
  const app = await startStandIn(t, home, () => appResponse(false, '{}'));
  const tokenFile = await writeToken(home, `${token}\n`);
  const client = await connect(t, home, tokenFile);

  await client.callTool({ name: 'list_spaces' });
  const replaced = 'cd'.repeat(32);
  await writeFile(tokenFile, `${replaced}\n`);
  await client.callTool({ name: 'list_spaces' });
  await rm(tokenFile);
  await client.callTool({ name: 'list_spaces' });

  assert.deepEqual(
    app.requests.map((request) => request.token),
    [token, replaced, ''],
  );
});

test('calls are answered concurrently', async (t) => {
  const home = await makeHome(t);
  // The notebook call is held back until the prompts call has arrived: were
  // calls answered one at a time, this would never finish.
  let releaseNotebook;
  const notebookReleased = new Promise((resolve) => {
    releaseNotebook = resolve;
  });
  await startStandIn(t, home, async (request) => {
    if (request.arguments.space === 'notebook') await notebookReleased;
    else releaseNotebook();
    return appResponse(false, JSON.stringify(request.arguments.space));
  });
  const client = await connect(t, home, await writeToken(home, token));
  const [notebook, prompts] = await Promise.all([
    client.callTool({ name: 'list_files', arguments: { space: 'notebook' } }),
    client.callTool({ name: 'list_files', arguments: { space: 'prompts' } }),
  ]);
  assert.deepEqual(notebook, textResult('"notebook"', false));
  assert.deepEqual(prompts, textResult('"prompts"', false));
});

test('each socket failure becomes its own error result', async (t) => {
  const cases = [
    { name: 'nothing listens', setUp: async () => {}, message: notRunning },
    {
      name: 'the container is not a folder',
      setUp: async (t, home) => {
        await mkdir(path.dirname(containerDir(home)), { recursive: true });
        await writeFile(containerDir(home), 'not a folder');
      },
      message: "Can't reach Wrenfold (Not a directory). Make sure Wrenfold is running, then try again.",
    },
    {
      name: 'the application closes without answering',
      setUp: (t, home) => startStandIn(t, home, () => null),
      message: noAnswer,
    },
    {
      name: 'the answer is not a response',
      setUp: (t, home) => startStandIn(t, home, () => '{"isError":false}'),
      message: noAnswer,
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async (t) => {
      const home = await makeHome(t);
      await c.setUp(t, home);
      const client = await connect(t, home, await writeToken(home, token));
      const result = await client.callTool({ name: 'list_spaces', arguments: {} });
      assert.equal(result.isError, true);
      assert.equal(result.content.length, 1);
      assert.equal(result.content[0].type, 'text');
      assert.deepEqual(JSON.parse(result.content[0].text), errorBody(c.message));
    });
  }
});

test('a call too large for the application is refused by the relay with a reason', async (t) => {
  const home = await makeHome(t);
  const app = await startStandIn(t, home, () => appResponse(false, '{}'));
  const client = await connect(t, home, await writeToken(home, token));
  const tooLarge = {
    code: 'invalid_input',
    message: 'This call is too large for Wrenfold, which takes at most 1048576 bytes per call as JSON. Send less text.',
  };
  const cases = [
    ['1.5 MB of content', 'x'.repeat(1_500_000)],
    ['200,000 characters written as six bytes each', '\u0001'.repeat(200_000)],
  ];
  for (const [name, content] of cases) {
    const result = await client.callTool({
      name: 'create_file',
      arguments: { space: 'notebook', name: '20250314T093000Z-3fa94c2e.md', content, request_id: 'too-large-request-1' },
    });
    assert.equal(result.isError, true, name);
    assert.deepEqual(JSON.parse(result.content[0].text), { error: tooLarge }, name);
  }
  // Nothing reached the application, and a call of ordinary size still does.
  assert.deepEqual(app.requests, []);
  assert.deepEqual(await client.callTool({ name: 'list_spaces' }), textResult('{}', false));
});
