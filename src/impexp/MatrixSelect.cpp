/*
 * Answers a matrix selection from preset members: it filters the offered items by name and plane,
 * checks that the chosen ones fit together, and hands back the preset choice only when every check
 * has passed.
 */
#include "impexp/MatrixSelect.h"

#include <algorithm>

bool CDirectMatrixChooser::ChooseMatrices(const SMatrixDlgSetup& setup, std::vector<CMatrixItem>& items,
                                          SMatrixChoice& choice)
{
    m_LastSetup = setup;
    if (!m_bAnswer)
        return false;
    const CMatrixItem* first = nullptr;
    for (auto& it : items) {
        it.bSelected =
            m_asNames.empty() || std::find(m_asNames.begin(), m_asNames.end(), it.sName) != m_asNames.end();
        it.planes.clear();
        if (!it.bSelected)
            continue;
        // A depth of 0 still counts as one plane: nFirstPlane 0 and nDepth 0 give plane 0.
        // Counting upwards keeps the list ascending.
        for (int32_t p = it.nFirstPlane; p < it.nFirstPlane + std::max(it.nDepth, 1); ++p)
            if (m_anPlanes.empty() || std::find(m_anPlanes.begin(), m_anPlanes.end(), p) != m_anPlanes.end())
                it.planes.push_back(p);
        if (it.planes.empty())
            return false;
        if (!first)
            first = &it;
        else if (m_Choice.bAsColumns ? it.nHeight != first->nHeight : it.nWidth != first->nWidth)
            return false;
    }
    if (!first)
        return false;
    choice = m_Choice;
    return true;
}
