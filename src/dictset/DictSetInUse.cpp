/*
 * Settles the null case on each call to center(), so constructing the service creates no
 * DictCenter.
 */
#include "dictset/DictSetInUse.h"

#include "dictset/DictCenter.h"

DictSetInUse::DictSetInUse(DictCenter* center)
    : mCenter(center)
{
}

DictSetInUse::~DictSetInUse() = default;

DictCenter& DictSetInUse::center() const
{
    return mCenter ? *mCenter : DictCenter::sharedInstance();
}
