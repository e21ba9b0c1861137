#pragma once

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

#include <juce_core/juce_core.h>

// Output samples of a sampler voice four at a time: each one the source interpolated linearly at
// its position ((1 - f) * here + f * after), scaled by the velocity gain, then by its level, and
// added to the output. These are the single-precision operations, in the same order, of a voice
// that computes one sample at a time, and the target has no fused multiply-add to merge any two of
// them; the positions come from the same additions one at a time. So the output is the same to
// the bit. Every position must lie within the source, with the sample after it readable.
template <bool stereoSource, bool stereoOutput>
class AlxFourSamples
{
public:
    AlxFourSamples (const float* left, const float* right, float leftGain, float rightGain, float* leftOut, float* rightOut)
        : inL (left), inR (right), gainL (leftGain), gainR (rightGain), outL (leftOut), outR (rightOut)
    {
    }

    // The four samples from output sample s on, at the positions and levels given.
    forcedinline void add (int s, const double (&at)[4], const float (&levels)[4]) const
    {
#if defined(__SSE2__)
        add (s, _mm_set_pd (at[1], at[0]), _mm_set_pd (at[3], at[2]), _mm_setr_ps (levels[0], levels[1], levels[2], levels[3]));
#else
        for (int k = 0; k < 4; ++k)
            addOne (s + k, at[k], levels[k]);
#endif
    }

    // Samples at level 1 from output sample s on, position pos moving on by ratio per sample,
    // four at a time while four remain before `end` and the position after them stays within
    // length. Returns the output sample after the last one added, with pos moved on to it.
    forcedinline int addSteady (int s, int end, double& pos, double ratio, double length) const
    {
#if defined(__SSE2__)
        if (end - s < 4)
            return s;

        // Each lane adds the ratio to the position before it, one addition per sample, as the
        // voice does.
        const auto step = _mm_set1_pd (ratio);
        const auto one = _mm_set1_ps (1.0f);
        auto first = _mm_set_pd (pos + ratio, pos);

        for (; end - s >= 4; s += 4)
        {
            const auto second = _mm_add_pd (_mm_add_pd (first, step), step);
            const auto next = _mm_add_pd (second, step);

            if (! (_mm_cvtsd_f64 (_mm_unpackhi_pd (next, next)) <= length))
                break;

            add (s, first, second, one);
            first = _mm_add_pd (next, step);
        }

        pos = _mm_cvtsd_f64 (first);
        return s;
#else
        for (; end - s >= 4; s += 4)
        {
            double at[4] = { pos };

            for (int k = 1; k < 4; ++k)
                at[k] = at[k - 1] + ratio;

            if (! (at[3] + ratio <= length))
                break;

            for (int k = 0; k < 4; ++k)
                addOne (s + k, at[k], 1.0f);

            pos = at[3] + ratio;
        }

        return s;
#endif
    }

private:
#if defined(__SSE2__)
    // The source samples at and after each of four indices, as two vectors.
    static forcedinline void gather (const float* in, int i0, int i1, int i2, int i3, __m128& here, __m128& after)
    {
        const auto pairs = [in] (int first, int second)
        {
            const auto none = _mm_setzero_ps();
            return _mm_loadh_pi (_mm_loadl_pi (none, reinterpret_cast<const __m64*> (in + first)),
                                 reinterpret_cast<const __m64*> (in + second));
        };

        const auto low = pairs (i0, i1), high = pairs (i2, i3);
        here = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
        after = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
    }

    forcedinline void add (int s, __m128d at01, __m128d at23, __m128 level) const
    {
        const auto whole01 = _mm_cvttpd_epi32 (at01), whole23 = _mm_cvttpd_epi32 (at23);
        const auto fraction = _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (at01, _mm_cvtepi32_pd (whole01))),
                                             _mm_cvtpd_ps (_mm_sub_pd (at23, _mm_cvtepi32_pd (whole23))));
        const int i0 = _mm_cvtsi128_si32 (whole01), i1 = _mm_cvtsi128_si32 (_mm_srli_si128 (whole01, 4));
        const int i2 = _mm_cvtsi128_si32 (whole23), i3 = _mm_cvtsi128_si32 (_mm_srli_si128 (whole23, 4));
        const auto rest = _mm_sub_ps (_mm_set1_ps (1.0f), fraction);

        const auto interpolate = [&] (const float* in)
        {
            __m128 here, after;
            gather (in, i0, i1, i2, i3, here, after);
            return _mm_add_ps (_mm_mul_ps (rest, here), _mm_mul_ps (fraction, after));
        };

        const auto left = interpolate (inL);
        const auto right = stereoSource ? interpolate (inR) : left;
        const auto l = _mm_mul_ps (_mm_mul_ps (left, _mm_set1_ps (gainL)), level);
        const auto r = _mm_mul_ps (_mm_mul_ps (right, _mm_set1_ps (gainR)), level);

        if (stereoOutput)
        {
            _mm_storeu_ps (outL + s, _mm_add_ps (_mm_loadu_ps (outL + s), l));
            _mm_storeu_ps (outR + s, _mm_add_ps (_mm_loadu_ps (outR + s), r));
        }
        else
        {
            _mm_storeu_ps (outL + s, _mm_add_ps (_mm_loadu_ps (outL + s), _mm_mul_ps (_mm_add_ps (l, r), _mm_set1_ps (0.5f))));
        }
    }
#else
    forcedinline void addOne (int s, double at, float level) const
    {
        const int i = (int) at;
        const float a = (float) (at - i);
        float l = (1.0f - a) * inL[i] + a * inL[i + 1];
        float r = stereoSource ? (1.0f - a) * inR[i] + a * inR[i + 1] : l;
        l = l * gainL * level;
        r = r * gainR * level;

        if (stereoOutput)
        {
            outL[s] += l;
            outR[s] += r;
        }
        else
        {
            outL[s] += (l + r) * 0.5f;
        }
    }
#endif

    const float* const inL;
    const float* const inR;
    const float gainL, gainR;
    float* const outL;
    float* const outR;
};
