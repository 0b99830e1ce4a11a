// The few GL calls the stand-in reactor makes.
export function createGL(gl) {
    return {
        glClearColor: (r, g, b, a) => gl.clearColor(r, g, b, a),
        glClear: (mask) => gl.clear(mask),
        glViewport: (x, y, w, h) => gl.viewport(x, y, w, h),
    };
}
