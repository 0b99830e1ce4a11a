// Plays the blocks the main thread's mixer renders: a ring of interleaved
// stereo frames filled by messages, drained 128 frames per render quantum.
// When it runs dry it plays silence and counts the frames it had to make up.
class MillsteadOutput extends AudioWorkletProcessor {
    constructor() {
        super();
        this.ring = new Float32Array(2 * sampleRate); // one second
        this.read = 0;
        this.filled = 0;
        this.played = 0;
        this.starved = 0;
        this.port.onmessage = (e) => this.push(e.data);
    }

    push(block) {
        const frames = block.length / 2;
        const capacity = this.ring.length / 2;
        for (let i = 0; i < frames; ++i) {
            if (this.filled === capacity) {
                // Too far ahead: drop the oldest frame rather than the newest.
                this.read = (this.read + 1) % capacity;
                --this.filled;
            }
            const at = ((this.read + this.filled) % capacity) * 2;
            this.ring[at] = block[2 * i];
            this.ring[at + 1] = block[2 * i + 1];
            ++this.filled;
        }
    }

    process(_inputs, outputs) {
        const [left, right] = outputs[0];
        const capacity = this.ring.length / 2;
        for (let i = 0; i < left.length; ++i) {
            if (this.filled > 0) {
                left[i] = this.ring[this.read * 2];
                right[i] = this.ring[this.read * 2 + 1];
                this.read = (this.read + 1) % capacity;
                --this.filled;
                ++this.played;
            } else {
                left[i] = right[i] = 0;
                ++this.starved;
            }
        }
        if ((this.played + this.starved) % 8192 < left.length) {
            this.port.postMessage({ played: this.played, starved: this.starved });
        }
        return true;
    }
}

registerProcessor("millstead-output", MillsteadOutput);
