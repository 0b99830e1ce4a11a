// The frame cost of a late game, native beside wasm32-wasi under node's WASI:
//   node bench/wasm_frame_cost.mjs [NATIVE_EXE] [MODULE.wasm] [--seconds S] [--runs N]
// (defaults: build/release/app/millstead, build/wasm/app/millstead.wasm, 60 s, 3 runs).
// The late game is the bot's save at the end of the whole chain (every site
// built). Each build plays S simulated seconds of it headless at 60 frames a
// second with --profile, which times each frame's game step in the process
// (start-up and the first frames left out); the run with the lowest median
// of N is reported.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const positional = [];
const options = { seconds: 60, runs: 3 };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === '--seconds' || a === '--runs') {
    options[a.slice(2)] = Number(process.argv[++i]);
  } else {
    positional.push(a);
  }
}
const nativeExe = positional[0] ?? path.join(repo, 'build/release/app/millstead');
const wasmModule = positional[1] ?? path.join(repo, 'build/wasm/app/millstead.wasm');
for (const file of [nativeExe, wasmModule]) {
  if (!fs.existsSync(file)) {
    console.error(`wasm_frame_cost: ${file} is missing (cmake --build --preset release; scripts/web)`);
    process.exit(2);
  }
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'millstead-frame-cost-'));
fs.symlinkSync(path.join(repo, 'content'), path.join(work, 'content'));
const env = { ...process.env, MILLSTEAD_CONTENT_DIR: 'content' };

function check(result, what) {
  if (result.status !== 0) {
    console.error(`wasm_frame_cost: ${what} exited ${result.status}\n${(result.stderr ?? '').slice(-1500)}`);
    process.exit(1);
  }
}

// The late save: the bot plays the chain once, natively.
const lateSave = path.join(work, 'late');
fs.mkdirSync(lateSave);
check(spawnSync(nativeExe, ['autoplay', '--data-dir', 'late'], { cwd: work, env, encoding: 'utf8' }), 'autoplay');

function profile(kind) {
  const data = path.join(work, `data-${kind}`);
  fs.rmSync(data, { recursive: true, force: true });
  fs.cpSync(lateSave, data, { recursive: true });
  const args = ['--headless', '--seconds', String(options.seconds), '--profile', '--data-dir',
    kind === 'native' ? data : '/data'];
  const result = kind === 'native'
    ? spawnSync(nativeExe, args, { cwd: work, env, encoding: 'utf8' })
    : spawnSync(process.execPath, ['--no-warnings', path.join(repo, 'scripts/wasi-run.mjs'),
      '--map', `/content=${path.join(repo, 'content')}`, '--map', `/data=${data}`, wasmModule, ...args],
    { encoding: 'utf8' });
  check(result, `${kind} headless run`);
  const line = result.stdout.split('\n').find((l) => l.includes('profile of'));
  const numbers = line?.match(/([0-9.]+) ms per frame \(median ([0-9.]+), 95th percentile ([0-9.]+)/);
  if (!numbers) {
    console.error(`wasm_frame_cost: no profile line from the ${kind} run:\n${result.stdout}`);
    process.exit(1);
  }
  return { mean: Number(numbers[1]), median: Number(numbers[2]), p95: Number(numbers[3]) };
}

const cost = {};
for (const kind of ['native', 'wasm']) {
  const runs = Array.from({ length: options.runs }, () => profile(kind));
  cost[kind] = runs.reduce((best, r) => (r.median < best.median ? r : best));
}
fs.rmSync(work, { recursive: true, force: true });

const show = (c) => `median ${c.median.toFixed(4)} ms, mean ${c.mean.toFixed(4)} ms, 95th percentile ${c.p95.toFixed(4)} ms`;
console.log(`late game, ${options.seconds * 60} frames at 1/60 s, lowest median of ${options.runs} runs:`);
console.log(`  native       ${show(cost.native)}`);
console.log(`  wasm (node)  ${show(cost.wasm)}`);
console.log(`  wasm / native: ${(cost.wasm.median / cost.native.median).toFixed(2)}x (median), ` +
  `${(cost.wasm.mean / cost.native.mean).toFixed(2)}x (mean)`);
