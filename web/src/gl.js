// The "gl" import module of the game's WebAssembly: one function per GL call
// the renderer makes (the list is render/GlFunctions.h, with GL's own C
// signatures), on a WebGL2 context. GL names its objects by numbers and
// WebGL by objects, so each kind keeps a table from the number the C++ side
// holds to the object. Pointers are byte offsets into the module's memory,
// which may grow (so views are taken afresh), and strings are NUL-terminated
// UTF-8.

const GL_INFO_LOG_LENGTH = 0x8b84;

// Numbers for objects of one kind; 0 is "none", freed numbers are reused as GL does.
class Names {
    constructor() {
        this.objects = [null];
        this.free = [];
    }
    add(object) {
        const id = this.free.length ? this.free.pop() : this.objects.length;
        this.objects[id] = object;
        return id;
    }
    get(id) {
        return this.objects[id] ?? null;
    }
    remove(id) {
        const object = this.get(id);
        if (id > 0 && object) {
            this.objects[id] = null;
            this.free.push(id);
        }
        return object;
    }
}

export function createGL(gl, memory) {
    const buffers = new Names();
    const textures = new Names();
    const arrays = new Names();
    const programs = new Names();
    const shaders = new Names();
    const framebuffers = new Names();
    const renderbuffers = new Names();
    // A program's uniforms by name: the renderer asks for a location on every
    // set, and a new WebGLUniformLocation each time would pile up.
    const uniforms = new Names();
    const uniformsOf = new Map();
    const utf8 = new TextDecoder();
    const encoder = new TextEncoder();

    let viewsOf = null;
    let u8 = null;
    let f32 = null;
    let data = null;
    const views = () => {
        const buffer = memory().buffer;
        if (buffer !== viewsOf) {
            viewsOf = buffer;
            u8 = new Uint8Array(buffer);
            f32 = new Float32Array(buffer, 0, buffer.byteLength >> 2);
            data = new DataView(buffer);
        }
    };
    const bytes = () => (views(), u8);
    const dataView = () => (views(), data);
    // [array, element offset] of count floats at ptr; the renderer's floats
    // are 4-byte aligned, anything else is copied.
    const floats = (ptr, count) => {
        views();
        if (ptr % 4 === 0) {
            return [f32, ptr >> 2];
        }
        return [new Float32Array(u8.slice(ptr, ptr + count * 4).buffer), 0];
    };
    const cString = (ptr) => {
        const heap = bytes();
        const end = heap.indexOf(0, ptr);
        return utf8.decode(heap.subarray(ptr, end < 0 ? heap.length : end));
    };
    const u32s = (ptr, n) => {
        const view = dataView();
        return Array.from({ length: n }, (_, i) => view.getUint32(ptr + 4 * i, true));
    };
    const generate = (names, make) => (n, ptr) => {
        const view = dataView();
        for (let i = 0; i < n; ++i) {
            view.setUint32(ptr + 4 * i, names.add(make()), true);
        }
    };
    const destroy = (names, kill) => (n, ptr) => {
        for (const id of u32s(ptr, n)) {
            const object = names.remove(id);
            if (object) {
                kill(object);
            }
        }
    };
    // GL's (bufSize, *length, *log): at most bufSize - 1 bytes and a NUL.
    const writeLog = (text, bufSize, lengthPtr, logPtr) => {
        let written = 0;
        if (bufSize > 0) {
            const encoded = encoder.encode(text ?? "").subarray(0, bufSize - 1);
            bytes().set(encoded, logPtr);
            bytes()[logPtr + encoded.length] = 0;
            written = encoded.length;
        }
        if (lengthPtr) {
            dataView().setInt32(lengthPtr, written, true);
        }
    };
    const writeParameter = (value, log, pname, ptr) => {
        const number = pname === GL_INFO_LOG_LENGTH ? (log ? encoder.encode(log).length + 1 : 0) : Number(value);
        dataView().setInt32(ptr, number, true);
    };
    const uniform = (id) => uniforms.get(id < 0 ? 0 : id);

    return {
        glActiveTexture: (texture) => gl.activeTexture(texture),
        glAttachShader: (program, shader) => gl.attachShader(programs.get(program), shaders.get(shader)),
        glBindBuffer: (target, id) => gl.bindBuffer(target, buffers.get(id)),
        glBindFramebuffer: (target, id) => gl.bindFramebuffer(target, framebuffers.get(id)),
        glBindRenderbuffer: (target, id) => gl.bindRenderbuffer(target, renderbuffers.get(id)),
        glBindTexture: (target, id) => gl.bindTexture(target, textures.get(id)),
        glBindVertexArray: (id) => gl.bindVertexArray(arrays.get(id)),
        glBlendFunc: (sfactor, dfactor) => gl.blendFunc(sfactor, dfactor),
        glBufferData: (target, size, ptr, usage) => {
            if (ptr === 0) {
                gl.bufferData(target, size, usage);
            } else {
                gl.bufferData(target, bytes(), usage, ptr, size);
            }
        },
        glBufferSubData: (target, offset, size, ptr) => gl.bufferSubData(target, offset, bytes(), ptr, size),
        glCheckFramebufferStatus: (target) => gl.checkFramebufferStatus(target),
        glClear: (mask) => gl.clear(mask),
        glClearColor: (r, g, b, a) => gl.clearColor(r, g, b, a),
        glClearStencil: (s) => gl.clearStencil(s),
        glCompileShader: (id) => gl.compileShader(shaders.get(id)),
        glCreateProgram: () => programs.add(gl.createProgram()),
        glCreateShader: (type) => shaders.add(gl.createShader(type)),
        glDeleteBuffers: destroy(buffers, (b) => gl.deleteBuffer(b)),
        glDeleteFramebuffers: destroy(framebuffers, (f) => gl.deleteFramebuffer(f)),
        glDeleteProgram: (id) => {
            const program = programs.remove(id);
            if (program) {
                for (const location of uniformsOf.get(id)?.values() ?? []) {
                    uniforms.remove(location);
                }
                uniformsOf.delete(id);
                gl.deleteProgram(program);
            }
        },
        glDeleteRenderbuffers: destroy(renderbuffers, (r) => gl.deleteRenderbuffer(r)),
        glDeleteShader: (id) => {
            const shader = shaders.remove(id);
            if (shader) {
                gl.deleteShader(shader);
            }
        },
        glDeleteTextures: destroy(textures, (t) => gl.deleteTexture(t)),
        glDeleteVertexArrays: destroy(arrays, (a) => gl.deleteVertexArray(a)),
        glDepthFunc: (func) => gl.depthFunc(func),
        glDepthMask: (flag) => gl.depthMask(flag !== 0),
        glDisable: (cap) => gl.disable(cap),
        glDrawArrays: (mode, first, count) => gl.drawArrays(mode, first, count),
        glDrawElementsInstanced: (mode, count, type, offset, instances) =>
            gl.drawElementsInstanced(mode, count, type, offset, instances),
        glEnable: (cap) => gl.enable(cap),
        glEnableVertexAttribArray: (index) => gl.enableVertexAttribArray(index),
        glFramebufferRenderbuffer: (target, attachment, renderbufferTarget, id) =>
            gl.framebufferRenderbuffer(target, attachment, renderbufferTarget, renderbuffers.get(id)),
        glFramebufferTexture2D: (target, attachment, textarget, id, level) =>
            gl.framebufferTexture2D(target, attachment, textarget, textures.get(id), level),
        glFrontFace: (mode) => gl.frontFace(mode),
        glGenBuffers: generate(buffers, () => gl.createBuffer()),
        glGenFramebuffers: generate(framebuffers, () => gl.createFramebuffer()),
        glGenRenderbuffers: generate(renderbuffers, () => gl.createRenderbuffer()),
        glGenTextures: generate(textures, () => gl.createTexture()),
        glGenVertexArrays: generate(arrays, () => gl.createVertexArray()),
        glGenerateMipmap: (target) => gl.generateMipmap(target),
        glGetProgramInfoLog: (id, bufSize, lengthPtr, logPtr) =>
            writeLog(gl.getProgramInfoLog(programs.get(id)), bufSize, lengthPtr, logPtr),
        glGetProgramiv: (id, pname, ptr) => {
            const program = programs.get(id);
            const log = pname === GL_INFO_LOG_LENGTH ? gl.getProgramInfoLog(program) : null;
            writeParameter(log === null ? gl.getProgramParameter(program, pname) : 0, log, pname, ptr);
        },
        glGetShaderInfoLog: (id, bufSize, lengthPtr, logPtr) =>
            writeLog(gl.getShaderInfoLog(shaders.get(id)), bufSize, lengthPtr, logPtr),
        glGetShaderiv: (id, pname, ptr) => {
            const shader = shaders.get(id);
            const log = pname === GL_INFO_LOG_LENGTH ? gl.getShaderInfoLog(shader) : null;
            writeParameter(log === null ? gl.getShaderParameter(shader, pname) : 0, log, pname, ptr);
        },
        glGetUniformLocation: (id, namePtr) => {
            const name = cString(namePtr);
            let known = uniformsOf.get(id);
            if (!known) {
                known = new Map();
                uniformsOf.set(id, known);
            }
            if (!known.has(name)) {
                const location = gl.getUniformLocation(programs.get(id), name);
                known.set(name, location ? uniforms.add(location) : -1);
            }
            return known.get(name);
        },
        glLinkProgram: (id) => gl.linkProgram(programs.get(id)),
        glPixelStorei: (pname, param) => gl.pixelStorei(pname, param),
        glPolygonOffset: (factor, units) => gl.polygonOffset(factor, units),
        glReadBuffer: (src) => gl.readBuffer(src),
        glRenderbufferStorage: (target, internalformat, width, height) =>
            gl.renderbufferStorage(target, internalformat, width, height),
        glReadPixels: (x, y, width, height, format, type, ptr) =>
            gl.readPixels(x, y, width, height, format, type, bytes(), ptr),
        glShaderSource: (id, count, stringsPtr, lengthsPtr) => {
            const view = dataView();
            let source = "";
            for (let i = 0; i < count; ++i) {
                const ptr = view.getUint32(stringsPtr + 4 * i, true);
                const length = lengthsPtr ? view.getInt32(lengthsPtr + 4 * i, true) : -1;
                source += length < 0 ? cString(ptr) : utf8.decode(bytes().subarray(ptr, ptr + length));
            }
            gl.shaderSource(shaders.get(id), source);
        },
        glStencilFunc: (func, ref, mask) => gl.stencilFunc(func, ref, mask),
        glStencilOp: (fail, zfail, zpass) => gl.stencilOp(fail, zfail, zpass),
        glTexImage2D: (target, level, internalformat, width, height, border, format, type, ptr) => {
            if (ptr === 0) {
                gl.texImage2D(target, level, internalformat, width, height, border, format, type, null);
            } else {
                gl.texImage2D(target, level, internalformat, width, height, border, format, type, bytes(), ptr);
            }
        },
        glTexParameteri: (target, pname, param) => gl.texParameteri(target, pname, param),
        glUniform1f: (location, v0) => gl.uniform1f(uniform(location), v0),
        glUniform1i: (location, v0) => gl.uniform1i(uniform(location), v0),
        glUniform2f: (location, v0, v1) => gl.uniform2f(uniform(location), v0, v1),
        glUniform3fv: (location, count, ptr) => gl.uniform3fv(uniform(location), ...floats(ptr, 3 * count), 3 * count),
        glUniform4fv: (location, count, ptr) => gl.uniform4fv(uniform(location), ...floats(ptr, 4 * count), 4 * count),
        glUniformMatrix4fv: (location, count, transpose, ptr) =>
            gl.uniformMatrix4fv(uniform(location), transpose !== 0, ...floats(ptr, 16 * count), 16 * count),
        glUseProgram: (id) => gl.useProgram(programs.get(id)),
        glVertexAttribDivisor: (index, divisor) => gl.vertexAttribDivisor(index, divisor),
        glVertexAttribPointer: (index, size, type, normalized, stride, offset) =>
            gl.vertexAttribPointer(index, size, type, normalized !== 0, stride, offset),
        glViewport: (x, y, width, height) => gl.viewport(x, y, width, height),
    };
}
