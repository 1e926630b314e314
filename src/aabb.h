#ifndef TOVIK_AABB_H
#define TOVIK_AABB_H

#include "v2f.h"

/* An axis-aligned box: min is the lower-left corner, max the upper-right. */
typedef struct aabb {
	v2f_t min;
	v2f_t max;
} aabb_t;

/* Interpolates both corners of a and b by the same t (not clamped). */
static inline aabb_t aabb_lerp(const aabb_t *a, const aabb_t *b, float t)
{
	return aabb_t{v2f_lerp(&a->min, &b->min, t), v2f_lerp(&a->max, &b->max, t)};
}

#endif
