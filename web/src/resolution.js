// Lowers the canvas's pixel ratio while frames come too slowly: a phone's
// screen has more pixels than some GPUs (and software GL) fill at a good rate,
// and a softer picture plays better than a slow one. It only ever lowers, so
// the picture does not pump up and down, and only after two slow windows in a
// row, so one hitch (a notification, a save) does not cost the sharpness.
export class PixelRatioGovernor {
    constructor(ratio, { floorFps = 28, windowMs = 2000, settleMs = 3000, step = 0.8, minRatio = 1 } = {}) {
        this.ratio = ratio;
        this.options = { floorFps, windowMs, settleMs, step, minRatio };
        this.restart(null);
    }

    // Starts measuring afresh once `settleMs` have gone by (after the start, a
    // change of ratio, or the page coming back into view).
    restart(now) {
        this.settleUntil = now === null ? null : now + this.options.settleMs;
        this.windowStart = null;
        this.frames = 0;
        this.slowWindows = 0;
    }

    // Called once per drawn frame; returns the new ratio when it changes, else null.
    frame(now) {
        const o = this.options;
        if (this.settleUntil === null) {
            this.settleUntil = now + o.settleMs;
        }
        if (now < this.settleUntil) {
            return null;
        }
        if (this.windowStart === null) {
            this.windowStart = now;
            this.frames = 0;
            return null;
        }
        ++this.frames;
        const elapsed = now - this.windowStart;
        if (elapsed < o.windowMs) {
            return null;
        }
        const fps = (this.frames * 1000) / elapsed;
        this.windowStart = now;
        this.frames = 0;
        this.slowWindows = fps < o.floorFps ? this.slowWindows + 1 : 0;
        if (this.slowWindows < 2 || this.ratio <= o.minRatio) {
            return null;
        }
        this.ratio = Math.max(o.minRatio, this.ratio * o.step);
        this.restart(now);
        return this.ratio;
    }
}
