#include "app/HeapSettings.h"
#include "app/QVApplication.h"

// JUCE's runner creates the application object through this factory and drives its whole life.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new quorvel::QVApplication();
}

int main (int argc, char* argv[])
{
    quorvel::useApplicationHeapSettings();
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
