/*
 * Forwards each call of the study list service to the shared list behind sharedJLPTList().
 */
#include "study/jlpt/JLPTListService.h"

#include "study/jlpt/CJLPTList.h"

void JLPTListService::ensureCreated() const
{
    sharedJLPTList();
}

void JLPTListService::saveState() const
{
    sharedJLPTList().SaveState();
}

void JLPTListService::wordListChanged() const
{
    sharedJLPTList().AddOrSelectList();
}
