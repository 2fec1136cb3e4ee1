/*
 * Defines the constructor and destructor, both defaulted; the behaviour is inherited from
 * DragToDawButton.
 */
#include "ui/project/ProjectDragToDawButton.h"

namespace quorvel
{

ProjectDragToDawButton::ProjectDragToDawButton() = default;

ProjectDragToDawButton::~ProjectDragToDawButton() = default;

} // namespace quorvel
