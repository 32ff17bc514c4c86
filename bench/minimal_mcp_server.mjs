// The least an MCP server over standard input and output can do: every tool
// call is answered at once with the same text, given as the one argument,
// without reading a file or looking at the call's arguments. The read
// benchmark times the official client against it, so that what the client
// itself costs per call stands beside the servers it compares.
//
//   node bench/minimal_mcp_server.mjs <answer text>
//
// One JSON-RPC message per line in, one per line out. It knows initialize,
// ping, tools/list and tools/call; notifications are never answered.
const text = process.argv[2] ?? '';

// Everything after the id, written once.
const toolResult = `,"result":${JSON.stringify({ content: [{ type: 'text', text }], isError: false })}}`;
const toolsResult = `,"result":${JSON.stringify({
  tools: [
    {
      name: 'read_file',
      description: 'Answers the same text whatever is asked.',
      inputSchema: { type: 'object', properties: {} },
    },
  ],
})}}`;
const emptyResult = ',"result":{}}';

function answer(id, rest) {
  process.stdout.write(`{"jsonrpc":"2.0","id":${JSON.stringify(id)}${rest}\n`);
}

function handle(line) {
  if (line.trim() === '') return;
  const message = JSON.parse(line);
  if (message.id === undefined || message.method === undefined) return;
  switch (message.method) {
    case 'initialize':
      answer(
        message.id,
        `,"result":${JSON.stringify({
          protocolVersion: message.params.protocolVersion,
          capabilities: { tools: {} },
          serverInfo: { name: 'minimal', version: '1.0.0' },
        })}}`,
      );
      break;
    case 'tools/call':
      answer(message.id, toolResult);
      break;
    case 'tools/list':
      answer(message.id, toolsResult);
      break;
    case 'ping':
      answer(message.id, emptyResult);
      break;
    default:
      answer(message.id, ',"error":{"code":-32601,"message":"Method not found"}}');
  }
}

let pending = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => {
  pending += chunk;
  let newline;
  while ((newline = pending.indexOf('\n')) >= 0) {
    const line = pending.slice(0, newline);
    pending = pending.slice(newline + 1);
    handle(line);
  }
});
