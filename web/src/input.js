// Pointer, key and gamepad events to the game. Every finger (and the mouse)
// is a pointer with its own id, in canvas pixels from the top-left corner; keys
// go by SDL scancode, the same numbers the desktop build reads.

// KeyboardEvent.code -> SDL scancode (USB HID usage page 7).
export const SCANCODES = (() => {
    const table = {};
    for (let i = 0; i < 26; ++i) {
        table[`Key${String.fromCharCode(65 + i)}`] = 4 + i;
    }
    for (let i = 1; i <= 9; ++i) {
        table[`Digit${i}`] = 29 + i;
    }
    table.Digit0 = 39;
    for (let i = 1; i <= 12; ++i) {
        table[`F${i}`] = 57 + i;
    }
    for (let i = 1; i <= 9; ++i) {
        table[`Numpad${i}`] = 88 + i;
    }
    Object.assign(table, {
        Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
        BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53,
        Comma: 54, Period: 55, Slash: 56, CapsLock: 57, Insert: 73, Home: 74, PageUp: 75, Delete: 76,
        End: 77, PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82,
        NumpadEnter: 88, Numpad0: 98, NumpadDecimal: 99,
        ControlLeft: 224, ShiftLeft: 225, AltLeft: 226, MetaLeft: 227,
        ControlRight: 228, ShiftRight: 229, AltRight: 230, MetaRight: 231,
    });
    return table;
})();

export const PointerPhase = { Down: 0, Move: 1, Up: 2, Cancel: 3 };

// The desktop's gamepad dead zone, so a resting stick does not drift.
const STICK_DEAD_ZONE = 0.15;

export function applyDeadZone(x, y, deadZone = STICK_DEAD_ZONE) {
    const length = Math.hypot(x, y);
    if (!(length > deadZone) || deadZone >= 1) {
        return [0, 0];
    }
    const scaled = Math.min((length - deadZone) / (1 - deadZone), 1);
    return [(x / length) * scaled, (y / length) * scaled];
}

// The calls into the game; the DOM handlers below and the test hook share them.
export class GameInput {
    constructor(exports) {
        this.game = exports;
        this.pointersDown = new Set();
        this.keysDown = new Set();
        this.stick = [0, 0];
    }

    pointer(phase, id, x, y) {
        if (phase === PointerPhase.Down) {
            this.pointersDown.add(id);
        } else if (!this.pointersDown.has(id)) {
            return; // a hover, or the end of a touch the game never saw begin
        } else if (phase !== PointerPhase.Move) {
            this.pointersDown.delete(id);
        }
        this.game.millstead_pointer(phase, id, x, y);
    }

    key(down, scancode) {
        if (down === this.keysDown.has(scancode)) {
            return;
        }
        if (down) {
            this.keysDown.add(scancode);
        } else {
            this.keysDown.delete(scancode);
        }
        this.game.millstead_key(down ? 1 : 0, scancode);
    }

    setStick(x, y) {
        if (x !== this.stick[0] || y !== this.stick[1]) {
            this.stick = [x, y];
            this.game.millstead_stick(x, y);
        }
    }

    // Lets go of everything: the page lost focus or was hidden, so no key-up
    // or pointer-up will come for what is held now.
    releaseAll() {
        for (const id of [...this.pointersDown]) {
            this.pointer(PointerPhase.Cancel, id, 0, 0);
        }
        for (const code of [...this.keysDown]) {
            this.key(false, code);
        }
        this.setStick(0, 0);
    }
}

// Wires the canvas and the window to `input`. Returns `poll`, to be called
// once per frame (the gamepad API has no events for axes).
export function attachInput(canvas, input) {
    const toCanvas = (e) => {
        const rect = canvas.getBoundingClientRect();
        return [
            ((e.clientX - rect.left) * canvas.width) / Math.max(rect.width, 1),
            ((e.clientY - rect.top) * canvas.height) / Math.max(rect.height, 1),
        ];
    };
    const onPointer = (phase) => (e) => {
        if (e.pointerType === "mouse" && phase === PointerPhase.Down && e.button !== 0) {
            return;
        }
        e.preventDefault();
        if (phase === PointerPhase.Down) {
            canvas.setPointerCapture?.(e.pointerId);
            canvas.focus({ preventScroll: true });
        }
        input.pointer(phase, e.pointerId, ...toCanvas(e));
    };
    canvas.addEventListener("pointerdown", onPointer(PointerPhase.Down));
    canvas.addEventListener("pointermove", onPointer(PointerPhase.Move));
    canvas.addEventListener("pointerup", onPointer(PointerPhase.Up));
    canvas.addEventListener("pointercancel", onPointer(PointerPhase.Cancel));
    // No long-press menu, double-tap zoom or pinch on the game.
    for (const type of ["contextmenu", "touchstart", "touchmove", "gesturestart", "dblclick"]) {
        canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });
    }

    const onKey = (down) => (e) => {
        const code = SCANCODES[e.code];
        if (code === undefined || e.ctrlKey || e.metaKey || e.altKey) {
            return; // leave the browser's own shortcuts alone
        }
        e.preventDefault();
        if (!e.repeat) {
            input.key(down, code);
        }
    };
    window.addEventListener("keydown", onKey(true));
    window.addEventListener("keyup", onKey(false));
    window.addEventListener("blur", () => input.releaseAll());

    let padSeen = false;
    return function poll() {
        const pads = navigator.getGamepads?.() ?? [];
        const pad = [...pads].find((p) => p && p.connected && p.axes.length >= 2);
        if (pad) {
            padSeen = true;
            // The gamepad's y axis points down; the game's stick points forward.
            input.setStick(...applyDeadZone(pad.axes[0], -pad.axes[1]));
        } else if (padSeen) {
            padSeen = false;
            input.setStick(0, 0);
        }
    };
}
