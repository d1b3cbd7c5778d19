# SPDX-License-Identifier: GPL-3.0-or-later
# The folders of the controller, each above those it names: a folder may
# include only itself, the folders below it and platform/.
set(STILLGATE_LAYERS shared appearance lock display preferences statusitem status input app)
set(STILLGATE_BELOW_shared "")
set(STILLGATE_BELOW_appearance shared)
set(STILLGATE_BELOW_lock appearance)
set(STILLGATE_BELOW_display lock)
set(STILLGATE_BELOW_preferences lock)
set(STILLGATE_BELOW_statusitem preferences)
set(STILLGATE_BELOW_status statusitem)
set(STILLGATE_BELOW_input display status)
set(STILLGATE_BELOW_app input)

# Every folder below `layer`, however far.
function(stillgate_layers_below layer out)
  set(found "")
  set(todo ${STILLGATE_BELOW_${layer}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST found)
      list(APPEND found ${next})
      list(APPEND todo ${STILLGATE_BELOW_${next}})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
