// Runs a WASI command module under node's WASI, as the tests and the wasm
// benchmark do:
//   node scripts/wasi-run.mjs [--map GUEST=HOST]... [--env NAME=VALUE]... MODULE.wasm [ARGS...]
// Each --map preopens the host folder HOST as GUEST inside the sandbox. The
// module's exit code becomes node's.
import { readFile } from 'node:fs/promises';
import process from 'node:process';
import { WASI } from 'node:wasi';

const preopens = {};
const env = {};
const argv = process.argv.slice(2);
while (argv.length > 0 && argv[0].startsWith('--')) {
  const flag = argv.shift();
  const value = argv.shift() ?? '';
  const at = value.indexOf('=');
  if (at <= 0 || (flag !== '--map' && flag !== '--env')) {
    process.stderr.write(`wasi-run: expected --map GUEST=HOST or --env NAME=VALUE, got ${flag} ${value}\n`);
    process.exit(2);
  }
  (flag === '--map' ? preopens : env)[value.slice(0, at)] = value.slice(at + 1);
}
const modulePath = argv.shift();
if (!modulePath) {
  process.stderr.write('wasi-run: no module given\n');
  process.exit(2);
}

const wasi = new WASI({ version: 'preview1', args: ['millstead', ...argv], env, preopens, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(modulePath));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
