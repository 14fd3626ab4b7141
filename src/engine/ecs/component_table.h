// A context is made from its component table: a file with one row for each component, in the
// order of the indices, which is that of the class names with case ignored.
//
//   QX_DATA(Stun, stun, time, active)     struct StunComponent, with all its fields in order
//   QX_EVENT(Scale, scale, value)         data whose adds and replaces reach listeners
//   QX_UNIQUE(...), QX_UNIQUE_EVENT(...)  the same, reached through the context too
//   QX_FLAG(Crit)                         no fields and no struct
//   QX_UNIQUE_FLAG(EchoMode, echoMode)
//   QX_LISTENER(Scale)                    the index of `ScaleListener`, for each event
//
// The context's header includes this file and then declare_context.inc, its source file
// define_context.inc, both inside namespace `qx` and after these two definitions:
//
//   #define QX_CONTEXT(Suffix) Game##Suffix
//   #define QX_TABLE "ecs/game/game_table.inc"
#pragma once

#include "engine/ecs/context.h"
#include "engine/ecs/event_system.h"

// The kinds of rows, in terms of the `QX_ROW_` aspects that a pass over the table defines.
#define QX_DATA(Name, ...) QX_ROW_INDEX(Name) QX_ROW_DATA(Name, __VA_ARGS__)
#define QX_EVENT(...) QX_DATA(__VA_ARGS__) QX_ROW_EVENT(__VA_ARGS__)
#define QX_UNIQUE(...) QX_DATA(__VA_ARGS__) QX_ROW_UNIQUE(__VA_ARGS__)
#define QX_UNIQUE_EVENT(...) QX_UNIQUE(__VA_ARGS__) QX_ROW_EVENT(__VA_ARGS__)
#define QX_FLAG(Name) QX_ROW_INDEX(Name) QX_ROW_FLAG(Name)
#define QX_UNIQUE_FLAG(Name, name) QX_FLAG(Name) QX_ROW_UNIQUE_FLAG(Name, name)
#define QX_LISTENER(Name) QX_ROW_INDEX(Name##Listener)

// A row's fields as the parameters of a write, as those of a listener, and as initialisers.
#define QX_ECS_PARAMETERS(Name, ...) QX_ECS_MAP(QX_ECS_PARAMETER, Name##Component, __VA_ARGS__)
#define QX_ECS_ARGUMENTS(Name, ...) QX_ECS_MAP(QX_ECS_ARGUMENT, Name##Component, __VA_ARGS__)
#define QX_ECS_FIELDS(Name, ...) QX_ECS_MAP(QX_ECS_FIELD, Name##Component, __VA_ARGS__)
#define QX_ECS_PARAMETER(C, field) decltype(C::field) field
#define QX_ECS_ARGUMENT(C, field) EventArgument<decltype(C::field)> field
#define QX_ECS_FIELD(C, field) .field = std::move(field)

#define QX_ECS_TEXT(name) QX_ECS_QUOTE(name)
#define QX_ECS_QUOTE(name) #name

// `F(C, field)` for each of up to 12 fields, separated by commas.
#define QX_ECS_MAP(F, C, ...) \
  QX_ECS_PICK(__VA_ARGS__, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, )(F, C, __VA_ARGS__)
#define QX_ECS_PICK(a, b, c, d, e, f, g, h, i, j, k, l, count, ...) QX_ECS_MAP_##count
#define QX_ECS_MAP_1(F, C, a) F(C, a)
#define QX_ECS_MAP_2(F, C, a, ...) F(C, a), QX_ECS_MAP_1(F, C, __VA_ARGS__)
#define QX_ECS_MAP_3(F, C, a, ...) F(C, a), QX_ECS_MAP_2(F, C, __VA_ARGS__)
#define QX_ECS_MAP_4(F, C, a, ...) F(C, a), QX_ECS_MAP_3(F, C, __VA_ARGS__)
#define QX_ECS_MAP_5(F, C, a, ...) F(C, a), QX_ECS_MAP_4(F, C, __VA_ARGS__)
#define QX_ECS_MAP_6(F, C, a, ...) F(C, a), QX_ECS_MAP_5(F, C, __VA_ARGS__)
#define QX_ECS_MAP_7(F, C, a, ...) F(C, a), QX_ECS_MAP_6(F, C, __VA_ARGS__)
#define QX_ECS_MAP_8(F, C, a, ...) F(C, a), QX_ECS_MAP_7(F, C, __VA_ARGS__)
#define QX_ECS_MAP_9(F, C, a, ...) F(C, a), QX_ECS_MAP_8(F, C, __VA_ARGS__)
#define QX_ECS_MAP_10(F, C, a, ...) F(C, a), QX_ECS_MAP_9(F, C, __VA_ARGS__)
#define QX_ECS_MAP_11(F, C, a, ...) F(C, a), QX_ECS_MAP_10(F, C, __VA_ARGS__)
#define QX_ECS_MAP_12(F, C, a, ...) F(C, a), QX_ECS_MAP_11(F, C, __VA_ARGS__)
