// Plays an input script (the format of `millstead --input`, as the bot's
// --record writes it) through the page's input, one fixed frame at a time, the
// way a headless run feeds it: events due at time t go in before the frame that
// starts at t, and a tap's release comes one frame after its press.
export function parseScript(text) {
    const events = [];
    text.split("\n").forEach((raw, i) => {
        const line = raw.replace(/#.*/, "").trim();
        if (!line) {
            return;
        }
        const [time, action, ...rest] = line.split(/\s+/);
        const ref = rest[0] === "ref";
        const numbers = (ref ? rest.slice(1) : rest).map(Number);
        if (action === "stick" || ["tap", "press", "release"].includes(action)) {
            if (numbers.length !== 2 || numbers.some((n) => !Number.isFinite(n))) {
                throw new Error(`script line ${i + 1}: ${action} takes two numbers: ${raw}`);
            }
            events.push({ time: Number(time), action, ref, x: numbers[0], y: numbers[1] });
        } else {
            throw new Error(`script line ${i + 1}: the page replay knows stick, tap, press and release: ${raw}`);
        }
    });
    return events;
}

// Runs in the page. `state` carries the clock, the next event and a pending
// release from one call to the next, so a replay can stop and go on.
export function replayInPage({ events, frames, state }) {
    const page = window.millsteadPage;
    const canvas = document.getElementById("game");
    const [width, height] = [canvas.width, canvas.height];
    const dt = Math.fround(1 / 60);
    const at = (e) => {
        // Script points are from the bottom-left, the page's from the top-left.
        const x = e.ref ? (e.x * width) / 1080 : e.x;
        const y = e.ref ? (e.y * height) / 1920 : e.y;
        return [x, height - y];
    };
    const s = state ?? { time: 0, next: 0, release: null };
    for (let f = 0; f < frames; ++f) {
        if (s.release) {
            page.input.pointer(2, 1, ...s.release);
            s.release = null;
        }
        for (; s.next < events.length && events[s.next].time <= s.time + 1e-9; ++s.next) {
            const e = events[s.next];
            if (e.action === "stick") {
                page.input.setStick(e.x, e.y);
            } else if (e.action === "release") {
                page.input.pointer(2, 1, ...at(e));
            } else {
                page.input.pointer(0, 1, ...at(e));
                if (e.action === "tap") {
                    s.release = at(e);
                }
            }
        }
        if (page.frame(dt) !== 0) {
            break;
        }
        s.time += dt;
    }
    return s;
}
