// The "gl" import module against a stand-in WebGL2 context that records its
// calls: every function the renderer's list names exists, each one is called
// here, and numbers, pointers and strings reach WebGL as the objects and
// values the C++ side meant. Runs under node, no browser needed.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { createGL } from "../src/gl.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const listed = [...fs.readFileSync(path.join(here, "../../render/GlFunctions.h"), "utf8").matchAll(/^MILL_GL\(\w+, (\w+),/gm)]
    .map((m) => `gl${m[1]}`)
    .sort();

// A WebGL2 stand-in: objects are tagged records, every call is logged.
function fakeContext() {
    const calls = [];
    let made = 0;
    const object = (kind) => ({ kind, n: ++made });
    const answers = {
        createBuffer: () => object("buffer"),
        createTexture: () => object("texture"),
        createVertexArray: () => object("array"),
        createFramebuffer: () => object("framebuffer"),
        createRenderbuffer: () => object("renderbuffer"),
        checkFramebufferStatus: () => 0x8cd5,
        createProgram: () => object("program"),
        createShader: (type) => ({ ...object("shader"), type }),
        getShaderParameter: () => false,
        getProgramParameter: () => true,
        getShaderInfoLog: () => "0:3: 'vColour' : undeclared",
        getProgramInfoLog: () => "",
        getUniformLocation: (program, name) => (name === "uMissing" ? null : { uniform: name, program: program.n }),
        readPixels: (x, y, w, h, format, type, dst, offset) => dst.fill(7, offset, offset + w * h * 4),
    };
    const gl = new Proxy(
        {},
        {
            get: (_, name) =>
                (...args) => {
                    calls.push([name, args]);
                    return answers[name]?.(...args);
                },
        },
    );
    return { gl, calls, last: (name) => calls.filter(([n]) => n === name).at(-1)?.[1] };
}

// Memory with a bump allocator for the test's "C" data.
function heap() {
    const memory = new WebAssembly.Memory({ initial: 1, maximum: 4 });
    let top = 64;
    const alloc = (bytes) => {
        const at = top;
        top += (bytes + 7) & ~7;
        return at;
    };
    const view = () => new DataView(memory.buffer);
    const cString = (text) => {
        const bytes = new TextEncoder().encode(`${text}\0`);
        const at = alloc(bytes.length);
        new Uint8Array(memory.buffer).set(bytes, at);
        return at;
    };
    const floats = (values) => {
        const at = alloc(values.length * 4);
        new Float32Array(memory.buffer, at, values.length).set(values);
        return at;
    };
    const u32s = (values) => {
        const at = alloc(values.length * 4);
        values.forEach((v, i) => view().setUint32(at + 4 * i, v, true));
        return at;
    };
    const readU32s = (at, n) => Array.from({ length: n }, (_, i) => view().getUint32(at + 4 * i, true));
    const readString = (at) => {
        const bytes = new Uint8Array(memory.buffer);
        return new TextDecoder().decode(bytes.subarray(at, bytes.indexOf(0, at)));
    };
    return { memory, alloc, view, cString, floats, u32s, readU32s, readString };
}

test("the import module has exactly the renderer's GL functions", () => {
    const { gl } = fakeContext();
    const imports = createGL(gl, () => new WebAssembly.Memory({ initial: 1 }));
    assert.ok(listed.length > 50, `read ${listed.length} names from render/GlFunctions.h`);
    assert.deepEqual(Object.keys(imports).sort(), listed);
});

test("every entry reaches WebGL with the objects and values meant", () => {
    const fake = fakeContext();
    const h = heap();
    const raw = createGL(fake.gl, () => h.memory);
    const used = new Set();
    const g = Object.fromEntries(Object.entries(raw).map(([k, f]) => [k, (...a) => (used.add(k), f(...a))]));

    // Objects: numbers out, the same objects back in; freed numbers are reused.
    const ids = h.alloc(12);
    g.glGenBuffers(3, ids);
    const [b1, b2, b3] = h.readU32s(ids, 3);
    assert.deepEqual([b1, b2, b3], [1, 2, 3]);
    g.glBindBuffer(0x8892, b2);
    assert.equal(fake.last("bindBuffer")[1].n, 2);
    g.glBindBuffer(0x8892, 0);
    assert.equal(fake.last("bindBuffer")[1], null);
    g.glDeleteBuffers(1, h.u32s([b2]));
    assert.equal(fake.last("deleteBuffer")[0].n, 2);
    g.glGenBuffers(1, ids);
    assert.equal(h.readU32s(ids, 1)[0], b2, "a freed number is handed out again");
    g.glGenTextures(1, ids);
    const texture = h.readU32s(ids, 1)[0];
    g.glBindTexture(0x0de1, texture);
    assert.equal(fake.last("bindTexture")[1].kind, "texture");
    g.glGenVertexArrays(1, ids);
    const vao = h.readU32s(ids, 1)[0];
    g.glBindVertexArray(vao);
    assert.equal(fake.last("bindVertexArray")[0].kind, "array");

    // Shaders: sources from (pointer, length) pairs, NUL-terminated where the length is -1.
    const shader = g.glCreateShader(0x8b31);
    const parts = h.u32s([h.cString("#version 300 es\n"), h.cString("void main() {}XYZ")]);
    g.glShaderSource(shader, 2, parts, h.u32s([0xffffffff, 14]));
    assert.equal(fake.last("shaderSource")[1], "#version 300 es\nvoid main() {}");
    g.glShaderSource(shader, 1, parts, 0);
    assert.equal(fake.last("shaderSource")[1], "#version 300 es\n");
    g.glCompileShader(shader);
    const status = h.alloc(4);
    g.glGetShaderiv(shader, 0x8b81, status);
    assert.equal(h.view().getInt32(status, true), 0, "a failed compile reads as GL_FALSE");
    g.glGetShaderiv(shader, 0x8b84, status);
    assert.equal(h.view().getInt32(status, true), 28, "the log's length counts its NUL");
    const log = h.alloc(16);
    const length = h.alloc(4);
    g.glGetShaderInfoLog(shader, 11, length, log);
    assert.equal(h.readString(log), "0:3: 'vCol", "a log cut to the buffer, NUL included");
    assert.equal(h.view().getInt32(length, true), 10);

    const program = g.glCreateProgram();
    g.glAttachShader(program, shader);
    assert.deepEqual(fake.last("attachShader").map((o) => o.kind), ["program", "shader"]);
    g.glLinkProgram(program);
    g.glGetProgramiv(program, 0x8b82, status);
    assert.equal(h.view().getInt32(status, true), 1);
    g.glGetProgramInfoLog(program, 16, 0, log);
    assert.equal(h.readString(log), "");
    g.glDeleteShader(shader);
    assert.equal(fake.last("deleteShader")[0].kind, "shader");
    g.glUseProgram(program);
    assert.equal(fake.last("useProgram")[0].kind, "program");

    // Uniforms: one location per name and program, asked for once; a missing one is -1.
    const name = h.cString("uMatrix");
    const location = g.glGetUniformLocation(program, name);
    assert.equal(g.glGetUniformLocation(program, name), location);
    assert.equal(fake.calls.filter(([n]) => n === "getUniformLocation").length, 1);
    assert.equal(g.glGetUniformLocation(program, h.cString("uMissing")), -1);
    const matrix = Array.from({ length: 16 }, (_, i) => i + 0.5);
    g.glUniformMatrix4fv(location, 1, 0, h.floats(matrix));
    const [where, transpose, array, offset, count] = fake.last("uniformMatrix4fv");
    assert.equal(where.uniform, "uMatrix");
    assert.equal(transpose, false);
    assert.deepEqual([...array.subarray(offset, offset + count)], matrix);
    g.glUniform4fv(location, 1, h.floats([1, 2, 3, 4]));
    const u4 = fake.last("uniform4fv");
    assert.deepEqual([...u4[1].subarray(u4[2], u4[2] + u4[3])], [1, 2, 3, 4]);
    g.glUniform3fv(-1, 1, h.floats([5, 6, 7]));
    const u3 = fake.last("uniform3fv");
    assert.equal(u3[0], null, "location -1 is WebGL's null, which sets nothing");
    assert.deepEqual([...u3[1].subarray(u3[2], u3[2] + u3[3])], [5, 6, 7]);
    g.glUniform2f(location, 0.25, 0.75);
    assert.deepEqual(fake.last("uniform2f").slice(1), [0.25, 0.75]);
    g.glUniform1f(location, 1.5);
    g.glUniform1i(location, 3);
    assert.deepEqual(fake.last("uniform1i")[1], 3);

    // Buffers and textures read the bytes at the pointer; none means "size only".
    const vertices = h.floats([1, 2, 3]);
    g.glBufferData(0x8892, 12, vertices, 0x88e0);
    const [, heapBytes, usage, at, size] = fake.last("bufferData");
    assert.deepEqual([usage, at, size], [0x88e0, vertices, 12]);
    assert.ok(heapBytes instanceof Uint8Array && heapBytes.buffer === h.memory.buffer);
    g.glBufferData(0x8892, 4096, 0, 0x88e0);
    assert.deepEqual(fake.last("bufferData"), [0x8892, 4096, 0x88e0]);
    g.glBufferSubData(0x8892, 16, 12, vertices);
    assert.deepEqual(fake.last("bufferSubData").filter((_, i) => i !== 2), [0x8892, 16, vertices, 12]);
    const pixels = h.alloc(4);
    g.glTexImage2D(0x0de1, 0, 0x8058, 1, 1, 0, 0x1908, 0x1401, pixels);
    assert.equal(fake.last("texImage2D")[9], pixels);
    g.glTexImage2D(0x0de1, 0, 0x8229, 8, 8, 0, 0x1903, 0x1401, 0);
    assert.equal(fake.last("texImage2D")[8], null);
    g.glTexParameteri(0x0de1, 0x2801, 0x2601);
    g.glGenerateMipmap(0x0de1);
    g.glPixelStorei(0x0cf5, 1);
    g.glActiveTexture(0x84c0);

    // Reading back lands in the module's memory.
    const out = h.alloc(2 * 2 * 4);
    g.glReadBuffer(0x0405);
    g.glReadPixels(0, 0, 2, 2, 0x1908, 0x1401, out);
    assert.deepEqual([...new Uint8Array(h.memory.buffer, out, 16)], Array(16).fill(7));

    // Memory that grows mid-game: views follow the new buffer.
    h.memory.grow(1);
    g.glUniform4fv(location, 1, h.floats([9, 8, 7, 6]));
    const grown = fake.last("uniform4fv");
    assert.equal(grown[1].buffer, h.memory.buffer);
    assert.deepEqual([...grown[1].subarray(grown[2], grown[2] + 4)], [9, 8, 7, 6]);

    // State and drawing pass their numbers straight through; booleans become booleans.
    g.glVertexAttribPointer(4, 4, 0x1406, 0, 76, 36);
    assert.deepEqual(fake.last("vertexAttribPointer"), [4, 4, 0x1406, false, 76, 36]);
    g.glEnableVertexAttribArray(4);
    g.glVertexAttribDivisor(4, 1);
    g.glDepthMask(1);
    assert.deepEqual(fake.last("depthMask"), [true]);
    g.glDrawElementsInstanced(0x0004, 36, 0x1403, 0, 12);
    assert.deepEqual(fake.last("drawElementsInstanced"), [0x0004, 36, 0x1403, 0, 12]);
    g.glDrawArrays(0x0004, 0, 6);
    g.glClearColor(0.5, 0.6, 0.7, 1);
    g.glClearStencil(0);
    g.glClear(0x4500);
    g.glViewport(0, 0, 1080, 2400);
    assert.deepEqual(fake.last("viewport"), [0, 0, 1080, 2400]);
    g.glEnable(0x0b71);
    g.glDisable(0x0b44);
    g.glDepthFunc(0x0203);
    g.glBlendFunc(0x0302, 0x0303);
    g.glFrontFace(0x0900);
    g.glStencilFunc(0x0202, 0, 0xff);
    g.glStencilOp(0x1e00, 0x1e00, 0x1e02);
    g.glPolygonOffset(-2, -2);
    assert.deepEqual(fake.last("polygonOffset"), [-2, -2]);

    // The 3D scene's own target: framebuffers, renderbuffers and textures by number.
    g.glGenFramebuffers(1, ids);
    const fbo = h.readU32s(ids, 1)[0];
    g.glGenRenderbuffers(1, ids);
    const depth = h.readU32s(ids, 1)[0];
    g.glGenTextures(1, ids);
    const colour = h.readU32s(ids, 1)[0];
    g.glBindFramebuffer(0x8d40, fbo);
    assert.equal(fake.last("bindFramebuffer")[1].kind, "framebuffer");
    g.glBindRenderbuffer(0x8d41, depth);
    g.glRenderbufferStorage(0x8d41, 0x88f0, 720, 1280);
    assert.deepEqual(fake.last("renderbufferStorage"), [0x8d41, 0x88f0, 720, 1280]);
    g.glFramebufferRenderbuffer(0x8d40, 0x821a, 0x8d41, depth);
    assert.equal(fake.last("framebufferRenderbuffer")[3].kind, "renderbuffer");
    g.glFramebufferTexture2D(0x8d40, 0x8ce0, 0x0de1, colour, 0);
    assert.equal(fake.last("framebufferTexture2D")[3].kind, "texture");
    assert.equal(fake.last("framebufferTexture2D")[4], 0);
    assert.equal(g.glCheckFramebufferStatus(0x8d40), 0x8cd5);
    g.glBindFramebuffer(0x8d40, 0);
    assert.equal(fake.last("bindFramebuffer")[1], null, "0 is the canvas");
    g.glDeleteRenderbuffers(1, h.u32s([depth]));
    assert.equal(fake.calls.filter(([n]) => n === "deleteRenderbuffer").length, 1);
    g.glDeleteFramebuffers(1, h.u32s([fbo]));
    assert.equal(fake.last("deleteFramebuffer")[0].kind, "framebuffer");

    // Deleting a program forgets its uniforms; a deleted number reads as none.
    g.glDeleteProgram(program);
    g.glUseProgram(program);
    assert.equal(fake.last("useProgram")[0], null);
    g.glDeleteTextures(1, h.u32s([texture]));
    assert.equal(fake.last("deleteTexture")[0].kind, "texture");
    g.glDeleteVertexArrays(1, h.u32s([vao, 0, 99]));
    assert.equal(fake.calls.filter(([n]) => n === "deleteVertexArray").length, 1, "0 and unknown numbers are skipped");

    assert.deepEqual(listed.filter((n) => !used.has(n)), [], "entries this test did not call");
});
