// The game's sound: the mixer renders on the main thread (millstead_audio) and
// the blocks go to an AudioWorklet through its port. Browsers only start an
// audio context from a user gesture, so it starts on the first touch, click or
// key. The game's own settings (mute, volume) already act inside the mixer.

// How far ahead of the speaker the mixer renders: enough to ride out a slow
// frame, short enough that a chop sounds with the swing.
const AHEAD_SECONDS = 0.1;

export class GameSound {
    constructor(exports, memory) {
        // Fetched now, with the rest of this build: a service worker that
        // updates mid-game must not hand the first touch a newer worklet.
        this.workletUrl = fetch(new URL("./audio-worklet.js", import.meta.url))
            .then((r) => r.blob())
            .then((b) => URL.createObjectURL(new Blob([b], { type: "text/javascript" })));
        this.game = exports;
        this.memory = memory;
        this.context = null;
        this.node = null;
        this.blockFrames = 0;
        this.written = 0; // frames posted since the context started
        this.posted = 0;
        this.stats = { played: 0, starved: 0 };
        this.failed = null;
    }

    // Resolves once the context runs; later calls do nothing.
    start() {
        this.starting ??= (async () => {
            try {
                const context = new AudioContext({ latencyHint: "interactive" });
                await context.audioWorklet.addModule(await this.workletUrl);
                const node = new AudioWorkletNode(context, "millstead-output", {
                    numberOfInputs: 0,
                    outputChannelCount: [2],
                });
                node.port.onmessage = (e) => (this.stats = e.data);
                node.connect(context.destination);
                this.blockFrames = Math.max(128, this.game.millstead_audio_open(context.sampleRate));
                this.context = context;
                this.node = node;
                if (context.state !== "running") {
                    await context.resume();
                }
            } catch (error) {
                this.failed = error;
                console.warn("no sound:", error);
            }
        })();
        return this.starting;
    }

    // Called once per frame: tops the worklet's ring up to AHEAD_SECONDS.
    pump() {
        const context = this.context;
        if (!context || context.state !== "running") {
            return;
        }
        const playedFrames = Math.floor(context.currentTime * context.sampleRate);
        // Behind the speaker (a long stall): what was missed is gone, start again from now.
        this.written = Math.max(this.written, playedFrames);
        const target = playedFrames + Math.max(AHEAD_SECONDS * context.sampleRate, 2 * this.blockFrames);
        while (this.written < target) {
            const frames = this.blockFrames;
            const ptr = this.game.millstead_audio(frames);
            const block = new Float32Array(this.memory().buffer, ptr, frames * 2).slice();
            this.node.port.postMessage(block, [block.buffer]);
            this.written += frames;
            this.posted += frames;
        }
    }

    suspend() {
        return this.context?.suspend();
    }

    resume() {
        return this.context?.resume();
    }
}
