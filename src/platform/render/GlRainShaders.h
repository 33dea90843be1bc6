#pragma once
// The rain programs. Neither reads a buffer: every streak and splash is made in the vertex shader
// from its instance number, so a whole shower is one instanced draw and costs no upload.
namespace lh::rain_shaders {

// Hashes of an instance number: the same drop lands in the same place every frame.
inline constexpr const char* kHash = R"(
uint hashOf(uint x) {
  x ^= x >> 16; x *= 0x7feb352du; x ^= x >> 15; x *= 0x846ca68bu; x ^= x >> 16;
  return x;
}
float random01(uint id, uint salt) { return float(hashOf(id * 4u + salt) & 0xFFFFu) / 65535.0; }
)";

// A streak: a thin quad along the drop's motion seen from the camera over one exposure, turned
// to face the camera. The drops sit on a world grid of the box's size, so they stay in place in
// the world while the camera moves and wrap around only at the box's far faces.
inline constexpr const char* kStreakVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uFall;        // world velocity of the drops, m/s
uniform vec3 uRelative;    // their velocity relative to the camera, m/s
uniform float uTime;
uniform vec3 uBox;         // width, height, depth of the box around the camera
uniform float uClearance;  // no drops nearer than this to the camera (inside the cab)
uniform vec3 uLight;       // linear light of the sky and sun on the drops
uniform int uProjectorCount;
uniform vec3 uProjectorPosition[4];
uniform vec3 uProjectorDirection[4];
uniform vec3 uProjectorColor[4];
uniform vec3 uProjectorCone[4];  // cos outer, cos inner, range
out vec3 vLight;
out float vAcross;
out float vAlong;
out float vFade;
void main() {
  uint id = uint(gl_InstanceID);
  float speed = 0.85 + 0.3 * random01(id, 3u);
  vec3 seed = vec3(random01(id, 0u), random01(id, 1u), random01(id, 2u));
  vec3 corner = uCameraPosition - vec3(0.5, 0.4, 0.5) * uBox;
  vec3 drop = corner + mod(seed * uBox + uFall * speed * uTime - corner, uBox);
  vec3 trail = -uRelative * speed * 0.045;  // 45 ms of motion: the streak the eye sees
  int corners[6] = int[6](0, 1, 2, 2, 1, 3);
  int c = corners[gl_VertexID];
  float along = float(c >> 1);
  float across = float(c & 1) * 2.0 - 1.0;
  vec3 toCamera = normalize(uCameraPosition - drop);
  vec3 side = cross(normalize(trail + vec3(0.0, -1e-4, 0.0)), toCamera);
  float distance = length(uCameraPosition - drop);
  // Far streaks get wider so they cover about a pixel instead of flickering in and out.
  float width = 0.006 + distance * 0.0009;
  vec3 position = drop + trail * along + normalize(side + vec3(1e-5)) * width * across;
  vAcross = across;
  vAlong = along;
  float nearFade = clamp((distance - uClearance) / 1.5, 0.0, 1.0);
  float farFade = clamp((0.5 * uBox.x - length((drop - uCameraPosition).xz)) / 3.0, 0.0, 1.0);
  vFade = nearFade * farFade;
  // Drops in a headlight's beam light up: at night that is most of the rain one sees.
  vLight = uLight;
  for (int i = 0; i < uProjectorCount; ++i) {
    vec3 toDrop = drop - uProjectorPosition[i];
    float reach = length(toDrop);
    float cone = smoothstep(uProjectorCone[i].x, uProjectorCone[i].y,
                            dot(toDrop / max(reach, 1e-3), uProjectorDirection[i]));
    float falloff = clamp(1.0 - reach / uProjectorCone[i].z, 0.0, 1.0);
    vLight += uProjectorColor[i] * cone * falloff * falloff * 0.8;
  }
  gl_Position = uViewProjection * vec4(position, 1.0);
}
)";

inline constexpr const char* kStreakFragment = R"(
uniform float uAlpha;
uniform int uEncodeOutput;
in vec3 vLight;
in float vAcross;
in float vAlong;
in float vFade;
out vec4 fragColor;
void main() {
  float core = 1.0 - vAcross * vAcross;
  float alpha = uAlpha * core * (0.35 + 0.65 * vAlong) * vFade;
  fragColor = vec4(uEncodeOutput == 1 ? toDisplay(vLight) : vLight, alpha);
}
)";

// A splash: a ring that widens and fades on the ground plane. Each splash lives a short while,
// then lands somewhere else around the camera.
inline constexpr const char* kSplashVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uTime;
uniform float uGroundHeight;
uniform float uRadius;
uniform float uLife;
out vec2 vLocal;
out float vAge;
void main() {
  uint id = uint(gl_InstanceID);
  float cycle = uTime / uLife + random01(id, 0u);
  uint generation = uint(floor(cycle));
  vAge = fract(cycle);
  uint spot = id * 7919u + generation;
  float angle = random01(spot, 1u) * 6.2831853;
  float reach = sqrt(random01(spot, 2u)) * uRadius;
  vec3 center = vec3(uCameraPosition.x + cos(angle) * reach, uGroundHeight + 0.02,
                     uCameraPosition.z + sin(angle) * reach);
  int corners[6] = int[6](0, 1, 2, 2, 1, 3);
  int c = corners[gl_VertexID];
  vLocal = vec2(float(c & 1), float(c >> 1)) * 2.0 - 1.0;
  float size = 0.05 + 0.12 * vAge;
  gl_Position = uViewProjection * vec4(center + vec3(vLocal.x, 0.0, vLocal.y) * size, 1.0);
}
)";

inline constexpr const char* kSplashFragment = R"(
uniform vec3 uLight;
uniform float uAlpha;
uniform int uEncodeOutput;
in vec2 vLocal;
in float vAge;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  float ring = clamp(1.0 - abs(r - 0.75) * 5.0, 0.0, 1.0) + (1.0 - vAge) * clamp(1.0 - r * 3.0, 0.0, 1.0);
  float alpha = uAlpha * ring * (1.0 - vAge);
  fragColor = vec4(uEncodeOutput == 1 ? toDisplay(uLight) : uLight, alpha);
}
)";

}  // namespace lh::rain_shaders
