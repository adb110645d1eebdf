#include "sagres/LogErrosSagres.h"

namespace vivez {

QString LogErrosSagres::chave(const QString& tipo, const QString& id)
{
    // The log keeps TIPO and ID at their column widths, so two keys that differ
    // only beyond them are the same row.
    return tipo.left(TamanhoTIPO).toCaseFolded() + QChar(0x1F) + id.left(TamanhoID).toCaseFolded();
}

bool LogErrosSagres::ESCREVE_ERRO(int SEQ, const QString& TIPO, const QString& ID,
                                  const QString& Erro, const QString& Solucao)
{
    const QString k = chave(TIPO, ID);
    if (m_indice.contains(k))
        return false;
    LinhaLogErros l;
    l.SEQ = SEQ;
    l.STATUS = QStringLiteral("E");
    l.TIPO = TIPO.left(TamanhoTIPO);
    l.ID = ID.left(TamanhoID);
    l.ERRO = Erro.left(TamanhoERRO);
    l.SOLUCAO = Solucao;
    m_indice.insert(k, m_linhas.size());
    m_linhas.append(l);
    m_houveErro = true;
    emit linhaAcrescentada(m_linhas.size() - 1);
    return true;
}

bool LogErrosSagres::contem(const QString& TIPO, const QString& ID) const
{
    return m_indice.contains(chave(TIPO, ID));
}

void LogErrosSagres::limpa()
{
    m_linhas.clear();
    m_indice.clear();
    m_houveErro = false;
    emit limpo();
}

} // namespace vivez
