// Raw lines written straight to the relay: faults the official client would
// never send or would forgive, the exact shape of replies, and the command
// line.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { makeHome, projectVersion, runLines, usageLine, writeToken } from './relay_support.mjs';
import { expectedInstructions, expectedTools } from './relay_tools.mjs';

function request(id, method, params) {
  return params === undefined ? { jsonrpc: '2.0', id, method } : { jsonrpc: '2.0', id, method, params };
}

function error(id, code, message) {
  return { jsonrpc: '2.0', id, error: { code, message } };
}

async function relayWithToken(t) {
  const home = await makeHome(t);
  return { home, args: ['--token-file', await writeToken(home, 'ab'.repeat(32))] };
}

test('faulty lines get JSON-RPC errors and good ones go on being served', async (t) => {
  const { home, args } = await relayWithToken(t);
  const run = await runLines({
    home,
    args,
    lines: [
      '{"jsonrpc":"2.0","id":1,"method":"ping"',
      [request(2, 'ping'), request(3, 'ping')],
      request(4, 'server/discover', {}),
      request('req-5', 'ping'),
      request(6, 'ping'),
      { jsonrpc: '2.0', method: 'notifications/initialized' },
      { jsonrpc: '2.0', method: 'server/discover' },
      request(7.5, 'ping'),
      request(null, 'ping'),
      request(8, 'tools/call', { arguments: {} }),
    ],
  });
  assert.equal(run.status, 0);
  assert.deepEqual(run.messages, [
    error(null, -32700, 'Parse error'),
    error(null, -32600, 'Invalid Request'),
    error(4, -32601, 'Method not found'),
    { jsonrpc: '2.0', id: 'req-5', result: {} },
    { jsonrpc: '2.0', id: 6, result: {} },
    { jsonrpc: '2.0', id: 7.5, result: {} },
    error(null, -32600, 'Invalid Request'),
    error(8, -32602, 'Invalid params'),
  ]);
});

test('a line over 8 MiB is refused without being kept, and the next line is served', async (t) => {
  const { home, args } = await relayWithToken(t);
  const huge = JSON.stringify(request(1, 'tools/call', { name: 'list_spaces', arguments: { x: 'y'.repeat(9 << 20) } }));
  const run = await runLines({ home, args, lines: [huge, request(2, 'ping')] });
  assert.equal(run.status, 0);
  assert.deepEqual(run.messages, [error(null, -32600, 'Invalid Request'), { jsonrpc: '2.0', id: 2, result: {} }]);
});

test('number ids are echoed exactly as written, also beyond what a double holds', async (t) => {
  const { home, args } = await relayWithToken(t);
  const ids = ['9007199254740993', '18446744073709551616', '123456789012345678901234567890', '-123456789012345678901'];
  const run = await runLines({
    home,
    args,
    lines: ids.map((id) => `{"jsonrpc":"2.0","id":${id},"method":"ping"}`),
  });
  assert.equal(run.status, 0);
  assert.deepEqual(
    run.stdout.split('\n').filter((line) => line !== ''),
    ids.map((id) => `{"jsonrpc":"2.0","id":${id},"result":{}}`),
  );
});

test('initialize offers the client its version when supported, else the newest', async (t) => {
  const { home, args } = await relayWithToken(t);
  const asked = ['2025-11-25', '2025-06-18', '2025-03-26', '2024-11-05', '2024-10-07', '2030-01-01'];
  const offered = ['2025-11-25', '2025-06-18', '2025-03-26', '2024-11-05', '2025-11-25', '2025-11-25'];
  const run = await runLines({
    home,
    args,
    lines: asked.map((protocolVersion, i) =>
      request(i, 'initialize', { protocolVersion, capabilities: {}, clientInfo: { name: 'probe', version: '0' } }),
    ),
  });
  assert.equal(run.status, 0);
  assert.deepEqual(
    run.messages,
    offered.map((protocolVersion, i) => ({
      jsonrpc: '2.0',
      id: i,
      result: {
        protocolVersion,
        capabilities: { tools: { listChanged: false } },
        serverInfo: { name: 'wrenfold', title: 'Wrenfold', version: projectVersion },
        instructions: expectedInstructions,
      },
    })),
  );
});

test('tools/list is exactly the four tools, one line per message', async (t) => {
  const { home, args } = await relayWithToken(t);
  const run = await runLines({ home, args, lines: [request(1, 'tools/list'), request(2, 'tools/list', {})] });
  assert.equal(run.status, 0);
  assert.deepEqual(run.messages, [
    { jsonrpc: '2.0', id: 1, result: { tools: expectedTools } },
    { jsonrpc: '2.0', id: 2, result: { tools: expectedTools } },
  ]);
  assert.equal(run.stdout.split('\n').length, 3);
  assert.ok(run.stdout.endsWith('\n'));
});

test('a tool call with the application away is a tool result, not a protocol error', async (t) => {
  const { home, args } = await relayWithToken(t);
  const run = await runLines({ home, args, lines: [request('c', 'tools/call', { name: 'list_spaces' })] });
  assert.equal(run.status, 0);
  assert.equal(run.messages.length, 1);
  assert.equal(run.messages[0].id, 'c');
  assert.equal(run.messages[0].result.isError, true);
  assert.equal(JSON.parse(run.messages[0].result.content[0].text).error.code, 'storage_error');
});

test('the end of input ends the relay with status 0', async (t) => {
  const { home, args } = await relayWithToken(t);
  const run = await runLines({ home, args, lines: [] });
  assert.deepEqual([run.status, run.stdout, run.stderr], [0, '', '']);
});

test('any other command line prints the usage line and exits with 64', async (t) => {
  const home = await makeHome(t);
  const cases = [
    [],
    ['--token-file'],
    ['--token-file=/tmp/x.token'],
    ['--token', '/tmp/x.token'],
    ['--token-file', '/tmp/x.token', 'extra'],
  ];
  for (const args of cases) {
    const run = await runLines({ home, args, lines: [request(1, 'ping')] });
    assert.deepEqual([run.status, run.stderr, run.stdout], [64, usageLine, ''], JSON.stringify(args));
  }
});
