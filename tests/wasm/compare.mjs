// Runs the native game and the wasm32-wasi build (under node's WASI) on the
// same command line and wants the same result, byte for byte:
//   node tests/wasm/compare.mjs CASE NATIVE_EXE MODULE.wasm
// CASE: state    the state dump after a minute of play
//       autoplay the bot's whole chain: summary.json and timeline.csv
//       broken   a content error: the same exit code (3) and message
// Exits 77 (skipped) when the module has not been built (scripts/web builds it).
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const runner = path.join(repo, 'scripts/wasi-run.mjs');
const [which, nativeExe, wasmModule] = process.argv.slice(2);

if (!wasmModule || !fs.existsSync(wasmModule)) {
  console.log(`skipped: no wasm module at ${wasmModule} (scripts/web builds it)`);
  process.exit(77);
}

// Each run works in its own folder holding content/, data/ and report/, and
// names them relative to it, so both builds print the same paths.
function workFolder(name, content) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `millstead-wasm-${name}-`));
  fs.symlinkSync(content, path.join(dir, 'content'));
  fs.mkdirSync(path.join(dir, 'data'));
  fs.mkdirSync(path.join(dir, 'report'));
  return dir;
}

function runNative(dir, args) {
  return spawnSync(nativeExe, args, {
    cwd: dir,
    env: { ...process.env, MILLSTEAD_CONTENT_DIR: 'content', ASAN_OPTIONS: 'detect_leaks=0' },
    encoding: 'utf8',
    maxBuffer: 1 << 28,
  });
}

// Inside the sandbox the folder's parts are preopened at the root, where the
// relative names resolve.
function runWasm(dir, args) {
  const maps = ['content', 'data', 'report'].flatMap((d) => ['--map', `/${d}=${path.join(dir, d)}`]);
  return spawnSync(process.execPath, ['--no-warnings', runner, ...maps, '--env', 'MILLSTEAD_CONTENT_DIR=content',
    wasmModule, ...args], { encoding: 'utf8', maxBuffer: 1 << 28 });
}

let failures = 0;
function same(what, native, wasm) {
  if (native === wasm) {
    console.log(`same: ${what} (${Buffer.byteLength(native)} bytes)`);
    return;
  }
  failures++;
  const a = native.split('\n');
  const b = wasm.split('\n');
  const line = a.findIndex((l, i) => l !== b[i]);
  console.log(`DIFFERENT: ${what}, first at line ${line + 1}:\n  native: ${a[line]}\n  wasm:   ${b[line]}`);
}

function both(name, content, args, files) {
  const runs = ['native', 'wasm'].map((kind) => {
    const dir = workFolder(`${name}-${kind}`, content);
    const result = (kind === 'native' ? runNative : runWasm)(dir, args);
    const read = Object.fromEntries(files.map((f) => {
      const file = path.join(dir, f);
      return [f, fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : `(no ${f})`];
    }));
    fs.rmSync(dir, { recursive: true, force: true });
    return { status: result.status, stderr: result.stderr ?? '', error: result.error, files: read };
  });
  for (const [kind, run] of [['native', runs[0]], ['wasm', runs[1]]]) {
    if (run.error) {
      throw new Error(`${kind} run failed to start: ${run.error.message}`);
    }
  }
  same(`exit code`, String(runs[0].status), String(runs[1].status));
  if (runs[0].status === 0 && runs[1].status !== 0) {
    console.log(`wasm stderr:\n${runs[1].stderr.slice(-1500)}\n(an older build/wasm than the sources? scripts/web rebuilds it)`);
  }
  for (const f of files) {
    same(f, runs[0].files[f], runs[1].files[f]);
  }
  return runs;
}

const shipped = path.join(repo, 'content');
switch (which) {
  case 'state':
    both('state', shipped, ['--headless', '--seconds', '60', '--seed', '7', '--data-dir', 'data',
      '--dump-state', 'report/state.json'], ['report/state.json']);
    break;
  case 'autoplay': {
    const [native] = both('autoplay', shipped, ['autoplay', '--seed', '1', '--data-dir', 'data', '--report', 'report'],
      ['report/summary.json', 'report/timeline.csv']);
    if (native.status !== 0) {
      failures++;
      console.log(`native autoplay exited ${native.status}:\n${native.stderr.slice(-2000)}`);
    }
    break;
  }
  case 'broken': {
    // A copy of the content with its first scene cut short.
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'millstead-wasm-content-'));
    execFileSync('cp', ['-r', `${shipped}/.`, copy]);
    const scene = path.join(copy, 'scenes/main.json');
    fs.writeFileSync(scene, fs.readFileSync(scene, 'utf8').slice(0, 5000));
    const [native, wasm] = both('broken', copy, ['--headless', '--frames', '1', '--data-dir', 'data'], []);
    fs.rmSync(copy, { recursive: true, force: true });
    const message = (run) => run.stderr.split('\n').find((l) => l.includes('content error')) ?? '(no content error)';
    same('content error message', message(native), message(wasm));
    if (native.status !== 3) {
      failures++;
      console.log(`native exited ${native.status}, not 3`);
    }
    break;
  }
  default:
    console.log(`unknown case ${which}: state, autoplay or broken`);
    process.exit(2);
}
process.exit(failures === 0 ? 0 : 1);
