#ifndef TOVIK_V2F_H
#define TOVIK_V2F_H

#include <math.h>

/* A 2-D vector or point of 32-bit floats. */
typedef struct v2f {
	float x;
	float y;
} v2f_t;

/* Returns a + b. */
static inline v2f_t v2f_add(const v2f_t *a, const v2f_t *b)
{
	return v2f_t{a->x + b->x, a->y + b->y};
}

/* Returns v scaled by scalar. */
static inline v2f_t v2f_mult_scalar(const v2f_t *v, float scalar)
{
	return v2f_t{v->x * scalar, v->y * scalar};
}

/* Returns the dot product of a and b. */
static inline float v2f_dot(const v2f_t *a, const v2f_t *b)
{
	return a->x * b->x + a->y * b->y;
}

/* Returns the length of v. */
static inline float v2f_length(const v2f_t *v)
{
	return sqrtf(v2f_dot(v, v));
}

/* Returns v scaled to unit length; v must not be the zero vector. */
static inline v2f_t v2f_normalize(const v2f_t *v)
{
	const float f = 1.0f / v2f_length(v);
	return v2f_t{v->x * f, v->y * f};
}

/* Returns a * (1 - t) + b * t: exactly a at t = 0 and exactly b at t = 1. */
static inline v2f_t v2f_lerp(const v2f_t *a, const v2f_t *b, float t)
{
	const v2f_t lerp_a = v2f_mult_scalar(a, 1.0f - t);
	const v2f_t lerp_b = v2f_mult_scalar(b, t);
	return v2f_add(&lerp_a, &lerp_b);
}

#endif
