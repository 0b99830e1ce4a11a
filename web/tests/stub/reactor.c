// A stand-in for the game's reactor module with the same exports, so the page
// (loader, saves, input, sound) can be tested without the game. It keeps a tap
// count in /data/store.db and moves a "player" with the stick or a drag.
#include <math.h>
#include <stdio.h>
#include <string.h>

#define EXPORT(name) __attribute__((export_name(name)))
#define GL(name) __attribute__((import_module("gl"), import_name(name)))

GL("glClearColor") void glClearColor(float r, float g, float b, float a);
GL("glClear") void glClear(unsigned mask);
GL("glViewport") void glViewport(int x, int y, int w, int h);

static int width, height, visible = 1, generation, taps, frames, damaged;
static float dpr, stickX, stickY, playerX, playerY, downX, downY, dragX, dragY, phaseAcc;
static int downId = -1;
static double elapsed;
static float audioBuf[2 * 4096];
static int sampleRate = 48000;
static char dump[512];

static void Save(void) {
    FILE* f = fopen("/data/store.db", "wb");
    if (f) {
        fprintf(f, "STUB1 %d\n", taps);
        fclose(f);
    }
    ++generation;
}

static void Load(void) {
    FILE* f = fopen("/data/store.db", "rb");
    if (!f) {
        return;
    }
    if (fscanf(f, "STUB1 %d", &taps) != 1) {
        fclose(f);
        // Kept aside, the way the game keeps a damaged store.
        rename("/data/store.db", "/data/store.db.damaged");
        taps = 0;
        damaged = 1;
        return;
    }
    fclose(f);
}

EXPORT("millstead_start") int millstead_start(int w, int h, float ratio) {
    width = w;
    height = h;
    dpr = ratio;
    Load();
    return 0;
}

EXPORT("millstead_frame") int millstead_frame(double dt) {
    if (!visible) {
        return 0;
    }
    ++frames;
    elapsed += dt;
    float mx = stickX, my = stickY;
    if (downId >= 0) {
        mx = (dragX - downX) / 100.0f;
        my = (downY - dragY) / 100.0f;
    }
    playerX += mx * (float)dt * 5.0f;
    playerY += my * (float)dt * 5.0f;
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.5f + 0.1f * (taps % 5), 0.2f, 1.0f);
    glClear(0x4000 | 0x100);
    return 0;
}

EXPORT("millstead_resize") void millstead_resize(int w, int h, float ratio) {
    width = w;
    height = h;
    dpr = ratio;
}

EXPORT("millstead_pointer") void millstead_pointer(int phase, int id, float x, float y) {
    if (phase == 0 && downId < 0) {
        downId = id;
        downX = dragX = x;
        downY = dragY = y;
    } else if (id == downId && phase == 1) {
        dragX = x;
        dragY = y;
    } else if (id == downId && phase >= 2) {
        if (phase == 2 && fabsf(x - downX) < 10 && fabsf(y - downY) < 10) {
            ++taps;
            Save();
        }
        downId = -1;
    }
}

EXPORT("millstead_key") void millstead_key(int down, int code) {
    // SDL scancodes of the arrows: right 79, left 80, down 81, up 82.
    const float v = down ? 1.0f : 0.0f;
    if (code == 79) stickX = v;
    if (code == 80) stickX = -v;
    if (code == 82) stickY = v;
    if (code == 81) stickY = -v;
}

EXPORT("millstead_stick") void millstead_stick(float x, float y) {
    stickX = x;
    stickY = y;
}

EXPORT("millstead_visibility") void millstead_visibility(int v) { visible = v; }

EXPORT("millstead_audio_open") int millstead_audio_open(int rate) {
    sampleRate = rate;
    return 512;
}

EXPORT("millstead_audio") float* millstead_audio(int n) {
    if (n > 4096) {
        n = 4096;
    }
    for (int i = 0; i < n; ++i) {
        const float s = visible ? 0.05f * sinf(phaseAcc) : 0.0f;
        phaseAcc += 2.0f * 3.14159265f * 440.0f / (float)sampleRate;
        if (phaseAcc > 6.2831853f) {
            phaseAcc -= 6.2831853f;
        }
        audioBuf[2 * i] = audioBuf[2 * i + 1] = s;
    }
    return audioBuf;
}

EXPORT("millstead_saved_generation") int millstead_saved_generation(void) { return generation; }

EXPORT("millstead_state_dump") const char* millstead_state_dump(void) {
    snprintf(dump, sizeof dump,
             "{\"frames\":%d,\"taps\":%d,\"damaged\":%d,\"player\":[%.4f,%.4f],\"size\":[%d,%d],\"dpr\":%.3f}",
             frames, taps, damaged, playerX, playerY, width, height, dpr);
    return dump;
}
