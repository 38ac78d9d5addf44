#version 440
// A picture cut to a rectangle with rounded corners, the edge antialiased over one pixel.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;      // of the item, in logical pixels
    float radius;   // in logical pixels
    float pixel;    // one device pixel in logical pixels
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 half_size = size * 0.5;
    vec2 q = abs(qt_TexCoord0 * size - half_size) - (half_size - vec2(radius));
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float coverage = clamp(0.5 - outside / pixel, 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * coverage * qt_Opacity;
}
