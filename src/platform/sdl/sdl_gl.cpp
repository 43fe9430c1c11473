/*
 * Draws the backend's triangles with OpenGL 3.3 core, using two shader programs that differ only
 * in an alpha discard. There is one vertex array, one buffer refilled for each batch, and a table
 * of texture ids. GlDraw appends vertices while the texture and blend match the current batch;
 * GlFlush binds that texture, picks the program and blend state, uploads the vertices and draws.
 * Texture changes, clears, reads and batching switches flush first, so queued triangles draw in
 * order with their own state. GlInit must run with a current context before any other call.
 */
#include "platform/sdl/sdl_gl.h"
#include "platform/draw.h"
#include "platform/sdl/sdl_picture.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <vector>

// Big enough for a few thousand sprites per upload, small enough to stay in
// cache-friendly territory for a software rasteriser.
enum { BATCH_VERTICES = 6 * 4096 };

// Two programs: the discard of masking slows every pixel of a software
// rasteriser down, so only masked drawing pays for it.
static GLuint programs[2], vao, vbo;
// -1 matches neither program, so the first setblend always calls glUseProgram.
static int currentprogram = -1;
// Ids are indexes into this table; a freed slot holds 0 and is reused. The white texel makes
// colour-only triangles come out as their vertex colour, since the shader multiplies texel by
// colour.
static std::vector<GLuint> textures; // by id; 0 = the white texel, 0 entries are free
static std::vector<Vertex> batch;
// -1 names no batch, so the first GlDraw always starts a new one.
static int batchtexture = -1, batchblend = -1;
static bool batching = true;
// Replaced by the driver's value in GlInit.
static GLint maxtexture = 1024;
// drawcalls counts since the last GlEndFrame; lastdrawcalls holds the finished frame's count.
static int drawcalls, lastdrawcalls;
// The picture's size in pixels; the scale uniform is derived from it.
static int logicalw = 640, logicalh = 480;

// Positions come in picture pixels with a top-left origin. For 640 wide, scale.x is 2/640, so x 0
// maps to -1, x 320 to 0 and x 640 to +1; y is flipped so that y 0 is the top.
static const char *vertexsource = R"(#version 330 core
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 col;
uniform vec2 scale;
out vec2 fuv;
out vec4 fcol;
void main()
{
    fuv = uv;
    fcol = col;
    gl_Position = vec4(pos.x * scale.x - 1.0, 1.0 - pos.y * scale.y, 0.0, 1.0);
}
)";

// No #version here: compile puts the head first, because #version must come before the MASK
// define.
static const char *fragmentsource = R"(
in vec2 fuv;
in vec4 fcol;
uniform sampler2D tex;
out vec4 colour;
void main()
{
    vec4 t = texture(tex, fuv);
#ifdef MASK
    if (t.a < 0.5)
        discard;
#endif
    colour = t * fcol;
}
)";

// Returns the shader even when compiling fails, after printing the log; buildprogram's link check
// is what rejects it.
static GLuint compile(GLenum kind, const char *head, const char *source)
{
    GLuint s = glCreateShader(kind);
    const char *parts[2] = {head, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = "";
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        fprintf(stderr, "vexidor: shader: %s\n", log);
    }
    return s;
}

// The scale uniform is set once here from logicalw and logicalh, so GlInit sets them before
// building.
static GLuint buildprogram(bool mask)
{
    GLuint vs = compile(GL_VERTEX_SHADER, "", vertexsource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, mask ? "#version 330 core\n#define MASK\n" : "#version 330 core\n",
                        fragmentsource);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Shaders attached to a program stay alive until the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(p);
        return 0;
    }
    // glUniform acts on the current program, so it is made current first.
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "tex"), 0);
    glUniform2f(glGetUniformLocation(p, "scale"), 2.0f / logicalw, 2.0f / logicalh);
    return p;
}

static void buildbuffer()
{
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    // Locations 0, 1 and 2 match the layout qualifiers of the vertex shader.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, u));
    glEnableVertexAttribArray(2);
    // Four colour bytes are normalised, so 255 becomes 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void *)offsetof(Vertex, r));
}

static GLuint maketexture(const uint8_t *rgba, int w, int h, bool filtered)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamping keeps filtered edges from sampling the opposite side of the texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

bool GlInit(int w, int h)
{
    // Zero or negative sizes fall back to 640x480.
    logicalw = w > 0 ? w : 640;
    logicalh = h > 0 ? h : 480;
    programs[0] = buildprogram(false);
    programs[1] = buildprogram(true);
    currentprogram = -1;
    if (!programs[0] || !programs[1])
        return false;
    buildbuffer();
    static const uint8_t white[4] = {255, 255, 255, 255};
    // The table restarts with only the white texture as id 0; ids from any earlier context are
    // gone.
    textures.assign(1, maketexture(white, 1, 1, false));
    batch.reserve(BATCH_VERTICES);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxtexture);
    batchtexture = batchblend = -1;
    drawcalls = lastdrawcalls = 0;
    // Flat 2D drawing: every triangle draws in order, whatever its winding.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return true;
}

void GlShutdown()
{
    for (GLuint t : textures)
        if (t)
            glDeleteTextures(1, &t);
    textures.clear();
    batch.clear();
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    for (GLuint &p : programs) {
        glDeleteProgram(p);
        p = 0;
    }
    vao = vbo = 0;
}

int GlCreateTexture(const uint8_t *rgba, int w, int h, bool filtered)
{
    // An empty table means GlInit has not run. Creation never returns 0, so 0 reports failure.
    if (!rgba || w <= 0 || h <= 0 || w > GlMaxTextureSize() || h > GlMaxTextureSize() || textures.empty())
        return 0;
    GlFlush(); // the batch may still name the texture bound to unit 0
    GLuint t = maketexture(rgba, w, h, filtered);
    // The first free slot is reused: with ids 1 to 3 and 2 deleted, the next texture gets 2.
    for (size_t i = 1; i < textures.size(); i++)
        if (textures[i] == 0) {
            textures[i] = t;
            return int(i);
        }
    textures.push_back(t);
    return int(textures.size() - 1);
}

void GlDeleteTexture(int id)
{
    if (id <= 0 || size_t(id) >= textures.size() || textures[id] == 0)
        return;
    // A pending batch on this texture is drawn before the texture goes.
    if (id == batchtexture)
        GlFlush();
    glDeleteTextures(1, &textures[id]);
    textures[id] = 0;
}

int GlMaxTextureSize() { return maxtexture > 0 ? maxtexture : 1024; }

static void setblend(int blend)
{
    // Only BLEND_MASK uses program 1, the one with the discard.
    int want = blend == BLEND_MASK ? 1 : 0;
    if (want != currentprogram) {
        glUseProgram(programs[want]);
        currentprogram = want;
    }
    switch (blend) {
    // Ordinary "over": source weighted by its alpha, destination by what is left.
    case BLEND_ALPHA:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    // Additive: the source, scaled by its alpha, adds to what is there.
    case BLEND_LIGHT:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    // Multiplies the destination by the source colour.
    case BLEND_SHADE:
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    // The mask program still drops texels with alpha under 0.5, so masked drawing keeps its holes.
    default: // BLEND_MASK, BLEND_SOLID and anything unknown: an opaque copy
        glDisable(GL_BLEND);
        break;
    }
}

void GlFlush()
{
    if (batch.empty() || batchtexture < 0 || size_t(batchtexture) >= textures.size())
        return;
    glBindTexture(GL_TEXTURE_2D, textures[batchtexture]);
    setblend(batchblend);
    // Orphaning the buffer lets the driver keep drawing the previous batch.
    glBufferData(GL_ARRAY_BUFFER, batch.size() * sizeof(Vertex), batch.data(), GL_STREAM_DRAW);
    // Each flush is one draw call and counts as one.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch.size()));
    drawcalls++;
    batch.clear();
}

void GlDraw(int texture, int blend, const Vertex *v, size_t count)
{
    // A trailing partial triangle is dropped: 7 vertices draw 6.
    count -= count % 3;
    if (!v || count == 0 || texture < 0 || size_t(texture) >= textures.size() || textures[texture] == 0)
        return;
    // A new texture or blend ends the current batch.
    if (!batching || texture != batchtexture || blend != batchblend)
        GlFlush();
    batchtexture = texture;
    batchblend = blend;
    // Splits into chunks that fit. With 24,000 vertices queued and 1,200 more, 576 fill the batch;
    // the next pass finds room 0, flushes, and adds the last 624.
    while (count > 0) {
        size_t room = BATCH_VERTICES - batch.size();
        if (room < 3) {
            GlFlush();
            room = BATCH_VERTICES;
        }
        size_t n = count < room ? count : room - room % 3;
        batch.insert(batch.end(), v, v + n);
        v += n;
        count -= n;
    }
    // With batching off, each call ends in its own draw call.
    if (!batching)
        GlFlush();
}

void GlClear(int r, int g, int b)
{
    // Queued triangles draw before the clear, keeping the order in which they were asked for.
    GlFlush();
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlEndFrame()
{
    // Called after the swap, so lastdrawcalls holds the frame just shown.
    lastdrawcalls = drawcalls;
    drawcalls = 0;
}

void GlReadPixels(int x, int y, int w, int h, uint8_t *bgr)
{
    if (!bgr || w <= 0 || h <= 0)
        return;
    // The read must see everything queued so far.
    GlFlush();
    PictureRead(x, y, w, h, bgr);
}

void GlSetBatching(bool on)
{
    // Pending triangles draw under the old mode.
    GlFlush();
    batching = on;
}

int GlDrawCallsLastFrame() { return lastdrawcalls; }
