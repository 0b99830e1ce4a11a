// The pixel-ratio governor, fed frame times.
import assert from "node:assert/strict";
import { test } from "node:test";
import { PixelRatioGovernor } from "../src/resolution.js";

// Frames at `fps` for `seconds` from `start` ms; returns the ratios it chose.
function run(governor, fps, seconds, start = 0) {
    const changes = [];
    for (let t = start; t < start + seconds * 1000; t += 1000 / fps) {
        const ratio = governor.frame(t);
        if (ratio !== null) {
            changes.push(+ratio.toFixed(3));
        }
    }
    return changes;
}

test("the pixel ratio goes down step by step while frames are slow, never below 1, and never back up", () => {
    const cases = [
        // start ratio, fps, seconds, ratios chosen
        [2.625, 60, 30, []],
        [2.625, 29, 30, []],
        [2.625, 20, 6, []], // settling after the start, then one slow window
        [2.625, 20, 40, [2.1, 1.68, 1.344, 1.075, 1]],
        [1, 10, 30, []],
    ];
    for (const [ratio, fps, seconds, want] of cases) {
        assert.deepEqual(run(new PixelRatioGovernor(ratio), fps, seconds), want, `${ratio} at ${fps} fps`);
    }
    const governor = new PixelRatioGovernor(2.625);
    assert.deepEqual(run(governor, 20, 8), [2.1]);
    assert.deepEqual(run(governor, 60, 30, 8000), []);
});

test("one slow window alone, or a stall while the page was away, does not count", () => {
    const hitch = new PixelRatioGovernor(2.625);
    assert.deepEqual([...run(hitch, 60, 5), ...run(hitch, 10, 2, 5000), ...run(hitch, 60, 20, 7000)], []);
    const governor = new PixelRatioGovernor(2.625);
    run(governor, 60, 10);
    governor.restart(10000);
    // Back in view, the first frames come slowly, then at speed.
    assert.deepEqual([...run(governor, 5, 2, 10000), ...run(governor, 60, 20, 12000)], []);
});
